/*
 * Tests that turn the pixel buffer into rows of '#' and '.', one row per line, and that compare
 * two such texts row by row. The buffer is always the extended size, and the low-resolution view
 * shows each 2 by 2 square as one character.
 */
#include "interpreter/screen_text.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace tarnel::run {
namespace {

TEST(ScreenText, ShowsTheDialectsScreen) {
    Pixels pixels{};
    // A low-resolution pixel at 1, 1 is the square 2..3, 2..3; a lone extended pixel at 127, 63.
    for (const std::size_t at :
         std::initializer_list<std::size_t>{2 * display_width + 2, 2 * display_width + 3, 3 * display_width + 2,
                                            3 * display_width + 3, std::size_t{display_width * display_height - 1}})
        pixels[at] = 1;
    // The low view is 32 rows of 64 characters and a newline. The lone pixel at 127, 63 leaves its
    // last row blank, so the low view does not read that cell of its square.
    const std::string low = screen_text(pixels, false);
    EXPECT_EQ(low.size(), 32u * 65u);
    EXPECT_EQ(low.substr(0, 65 * 2), std::string(64, '.') + "\n." + "#" + std::string(62, '.') + "\n");
    EXPECT_EQ(low.substr(65 * 31), std::string(64, '.') + "\n");
    const std::string high = screen_text(pixels, true);
    EXPECT_EQ(high.size(), 64u * 129u);
    EXPECT_EQ(high.substr(129 * 2, 129), ".." + std::string("##") + std::string(124, '.') + "\n");
    EXPECT_EQ(high.substr(129 * 63), std::string(127, '.') + "#\n");
}

TEST(ScreenText, DifferencesNameTheRows) {
    // Rows are numbered from 0. A carriage return before a newline and a missing final newline
    // make no difference. A row that one text lacks shows as "(no row)".
    EXPECT_EQ(screen_differences("#.\n..\n", "#.\n..\n"), "");
    EXPECT_EQ(screen_differences("#.\r\n..", "#.\n..\n"), "");
    EXPECT_EQ(screen_differences("#.\n..\n", "#.\n.#\n"), "row 1 expected ..\nrow 1 actual   .#\n");
    EXPECT_EQ(screen_differences("#.\n", "#.\n..\n"), "row 1 expected (no row)\nrow 1 actual   ..\n");
}

}  // namespace
}  // namespace tarnel::run
