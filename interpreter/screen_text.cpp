/*
 * Turns the pixel buffer into text lines and compares two such texts row by row. screen_text reads
 * every pixel in the extended mode and every second row and column otherwise. screen_differences
 * splits both texts with lines_of and reports each row that differs as an expected line and an
 * actual line.
 */
#include "interpreter/screen_text.hpp"

#include <cstddef>
#include <vector>

namespace tarnel::run {
namespace {

// A final newline adds no empty last line and a carriage return before a newline is dropped, so
// "ab\r\ncd\n" and "ab\ncd" both give "ab", "cd"; empty text gives no lines.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

}  // namespace

std::string screen_text(const Pixels& pixels, bool extended_screen) {
    // With step 2 only rows and columns 0, 2, 4, … are read, so each text pixel stands for the
    // top-left of a 2 x 2 block.
    const std::size_t step = extended_screen ? 1 : 2;
    std::string text;
    for (std::size_t row = 0; row < display_height; row += step) {
        for (std::size_t column = 0; column < display_width; column += step)
            text += pixels[row * display_width + column] != 0 ? '#' : '.';
        text += '\n';
    }
    return text;
}

std::string screen_differences(std::string_view expected, std::string_view actual) {
    const std::vector<std::string_view> want = lines_of(expected), got = lines_of(actual);
    std::string differences;
    // Runs to the longer of the two texts; a row that only one side has is compared with "(no
    // row)", so an extra or missing row is reported.
    for (std::size_t row = 0; row < std::max(want.size(), got.size()); ++row) {
        const std::string_view wanted = row < want.size() ? want[row] : "(no row)";
        const std::string_view shown = row < got.size() ? got[row] : "(no row)";
        if (wanted == shown) continue;
        differences += "row " + std::to_string(row) + " expected " + std::string(wanted) + "\n";
        differences += "row " + std::to_string(row) + " actual   " + std::string(shown) + "\n";
    }
    return differences;
}

}  // namespace tarnel::run
