// Finding the label table in a TASM listing, reading its entries and choosing the "R_" labels.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "packer/label_table.hpp"
#include "tests/packer/case_names.hpp"

namespace {

using zelmor::find_label_table;
using zelmor::Label;

// Every entry from pos on.
std::vector<Label> scan_labels(std::string_view listing, std::size_t pos) {
    std::vector<Label> labels;
    zelmor::LabelScanner scanner(listing, pos);
    while (const auto label = scanner.next()) labels.push_back(*label);
    return labels;
}

// The names of the labels that follow the separator, or nullopt without one.
std::optional<std::string> labels_after_separator(const std::string& listing) {
    const auto start = find_label_table(listing);
    if (!start) return std::nullopt;
    std::string names;
    for (const Label& label : scan_labels(listing, *start)) names.append(label.name) += ' ';
    return names;
}

TEST(LabelTable, StartsAfterTheFirstLineWithADashInItsFirstThreeColumns) {
    const std::string entries = "0010 L R_A\n";
    // Lines before the separator hold values that must not be read as labels.
    EXPECT_EQ(labels_after_separator("0001 0000 start\nab-\n" + entries), "R_A ");
    EXPECT_EQ(labels_after_separator("abc-\n" + entries), std::nullopt);
    EXPECT_EQ(labels_after_separator("abc-\n--\n" + entries), "R_A ");
    EXPECT_EQ(labels_after_separator("-\n" + entries), "R_A ");
    EXPECT_EQ(labels_after_separator("0001 0000 no table\n"), std::nullopt);
    EXPECT_EQ(labels_after_separator(""), std::nullopt);
    // A last line without a line end is a line too.
    EXPECT_EQ(labels_after_separator("text\n---"), "");
}

TEST(LabelTable, ReadsLinesOfAtMost256Characters) {
    const std::string entries = "\n0010 L R_A\n";
    // 258 characters: the third "line" starts with "a-".
    EXPECT_EQ(labels_after_separator(std::string(256, 'x') + "a-" + entries), "R_A ");
    // 255 characters: the dash stands in column 255 of one line.
    EXPECT_EQ(labels_after_separator(std::string(253, 'x') + "a-" + entries), std::nullopt);
}

TEST(LabelTable, ReadsEntriesAcrossAnyWhiteSpace) {
    const auto labels = scan_labels("  0010 L R_A\n0200\t*  R_B\r\n\n  001f\nx\nLOOP\n", 0);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].value, 0x0010);
    EXPECT_EQ(labels[0].name, "R_A");
    EXPECT_EQ(labels[1].value, 0x0200);
    EXPECT_EQ(labels[1].name, "R_B");
    EXPECT_EQ(labels[2].value, 0x001F);
    EXPECT_EQ(labels[2].name, "LOOP");
}

TEST(LabelTable, EndsAtTheFirstTextThatIsNoWholeEntry) {
    EXPECT_EQ(scan_labels("0010 L R_A\ntotal 2 labels\n0020 L R_B\n", 0).size(), 1u);
    EXPECT_EQ(scan_labels("0010 L R_A\n0020 L", 0).size(), 1u);
    EXPECT_EQ(scan_labels("0010 L R_A\n0020 ", 0).size(), 1u);
    EXPECT_EQ(scan_labels("- L R_A\n", 0).size(), 0u);
    // A label name of any length.
    const std::string long_name = "R_" + std::string(1000, 'N');
    const std::string listing = "0001 L " + long_name;
    const auto labels = scan_labels(listing, 0);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].name, long_name);
}

struct ValueCase {
    std::string text;
    std::uint16_t value;
};

class LabelValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(LabelValue, IsReadAsByFormattedHexInputKeepingTheLow16Bits) {
    const std::string listing = GetParam().text + " L NAME";
    const auto labels = scan_labels(listing, 0);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].value, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Numbers, LabelValue,
                         ::testing::Values(ValueCase{"1f", 0x001F}, ValueCase{"0x1F", 0x001F},
                                           ValueCase{"0X1f", 0x001F}, ValueCase{"+10", 0x0010}, ValueCase{"-1", 0xFFFF},
                                           ValueCase{"-0x10", 0xFFF0}, ValueCase{"12345", 0x2345},
                                           ValueCase{"0", 0x0000},
                                           // far beyond an unsigned long: saturates as strtoul does
                                           ValueCase{"123456789ABCDEF0123", 0xFFFF}),
                         [](const auto& info) { return zelmor_test::case_name(info.index, info.param.text); });

TEST(LabelSelection, TakesTheNamesThatAgreeWithRUnderscoreWhereBothHaveCharacters) {
    for (const char* name : {"R_START", "R_", "R_x", "R"}) EXPECT_TRUE(zelmor::is_patched_label(name)) << name;
    for (const char* name : {"RST", "RX", "r_x", "r", "_R", "START"}) {
        EXPECT_FALSE(zelmor::is_patched_label(name)) << name;
    }
}

}  // namespace
