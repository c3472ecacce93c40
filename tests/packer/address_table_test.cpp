// The entries and the trailer of the address table.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "packer/address_table.hpp"
#include "tests/packer/case_names.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
using zelmor::AddressTable;
using zelmor::Label;

// Labels are added in the given order, and the entries follow that order. finish is called on the
// moved builder, which is not touched again.
AddressTable build_address_table(const Bytes& code, const std::vector<Label>& labels) {
    zelmor::AddressTableBuilder builder(code);
    for (const Label& label : labels) builder.add(label);
    return std::move(builder).finish();
}

// None of these names is selected, so the table is only the trailer: an entry length of 0,
// negated, is still 0, and the count is 0.
TEST(AddressTable, WithoutSelectedLabelsIsOnlyTheTrailer) {
    const Bytes code(16, 0xC3);
    const std::vector<Label> labels{{0x0000, "START"}, {0x0004, "RST"}, {0x0008, "r_x"}};
    const auto table = build_address_table(code, labels);
    EXPECT_EQ(table.bytes, (Bytes{0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(table.entries, 0u);
    EXPECT_EQ(table.one_byte_entries, 0u);
    EXPECT_EQ(table.three_byte_entries, 0u);
}

TEST(AddressTable, GivesNearOperandsOneByteAndFarOnesThree) {
    Bytes code(0x220, 0x00);
    code[0x0010] = 0xC3;  // jp nn: operand one byte on, at 0x11
    code[0x0200] = 0xED;  // prefixed: operand two bytes on, at 0x202, 0x1F1 after the first
    const auto table = build_address_table(code, std::vector<Label>{{0x0010, "R_JUMP"}, {0x0200, "R_LOAD"}});
    // 0x11 is the distance from 0 to the first operand, one byte. The second operand is 0x202 -
    // 0x11 = 0x1F1 further on, which is over 255. So its entry is a 0x00 marker and then the
    // absolute address 0x0202, low byte first. The trailer is 0x10000 - 4 = 0xFFFC and the count
    // 2.
    EXPECT_EQ(table.bytes, (Bytes{0x11, 0x00, 0x02, 0x02, 0xFC, 0xFF, 0x02, 0x00}));
    EXPECT_EQ(table.one_byte_entries, 1u);
    EXPECT_EQ(table.three_byte_entries, 1u);
    EXPECT_EQ(table.entries, 2u);
}

struct EntryCase {
    const char* what;
    std::vector<Label> labels;
    Bytes entries;  // without the trailer
};

class AddressEntries : public ::testing::TestWithParam<EntryCase> {};

TEST_P(AddressEntries, Encode) {
    // 0x300 bytes of 0x21 (ld hl,nn), with the three prefixes at 0x80, 0x81, 0x82
    // and the bit-instruction byte 0xCB, which is no prefix here, at 0x90.
    Bytes code(0x300, 0x21);
    code[0x80] = 0xED;
    code[0x81] = 0xDD;
    code[0x82] = 0xFD;
    code[0x90] = 0xCB;
    const auto table = build_address_table(code, GetParam().labels);
    // The last four bytes are the trailer.
    const Bytes entries(table.bytes.begin(), table.bytes.end() - 4);
    EXPECT_EQ(entries, GetParam().entries) << GetParam().what;
}

// 'prefixes' puts the operands at 0x82, 0x83, 0x84 and 0x91, since CB counts as a plain opcode
// byte, giving 0x82, 1, 1, 0x0D. A distance of 0, as in 'same operand twice', would read as the
// marker, so it takes three bytes. A step backwards, as in 'out of order', takes three bytes too.
// Past the code's end the operand is the label + 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddressEntries,
    ::testing::Values(
        EntryCase{"distance 255", {{0x00FE, "R_A"}}, {0xFF}},
        EntryCase{"distance 256", {{0x00FF, "R_A"}}, {0x00, 0x00, 0x01}},
        EntryCase{"255 after the previous operand", {{0x0010, "R_A"}, {0x010F, "R_B"}}, {0x11, 0xFF}},
        EntryCase{"256 after the previous operand", {{0x0010, "R_A"}, {0x0110, "R_B"}}, {0x11, 0x00, 0x11, 0x01}},
        EntryCase{"prefixes",
                  {{0x0080, "R_ED"}, {0x0081, "R_DD"}, {0x0082, "R_FD"}, {0x0090, "R_CB"}},
                  {0x82, 0x01, 0x01, 0x0D}},
        EntryCase{
            "past the end of the code", {{0x0300, "R_END"}, {0x0400, "R_FAR"}}, {0x00, 0x01, 0x03, 0x00, 0x01, 0x04}},
        EntryCase{"out of order", {{0x0020, "R_A"}, {0x0010, "R_B"}}, {0x21, 0x00, 0x11, 0x00}},
        EntryCase{"same operand twice", {{0x0020, "R_A"}, {0x0020, "R_B"}}, {0x21, 0x00, 0x21, 0x00}},
        EntryCase{"unselected labels do not move the distance",
                  {{0x0010, "R_A"}, {0x0020, "RST"}, {0x0030, "R"}, {0x0040, "r_b"}},
                  {0x11, 0x20}},
        EntryCase{"highest label value", {{0xFFFF, "R_TOP"}}, {0x00, 0x00, 0x00}}),
    [](const auto& info) { return zelmor_test::case_name(info.index, info.param.what); });

TEST(AddressTable, TrailerHoldsTheNegatedEntryLengthAndTheCount) {
    // 300 one-byte entries: 300 entry bytes, 0x10000 - 300 = 0xFED4.
    std::vector<Label> labels;
    for (std::uint16_t value = 0; value < 300; ++value) labels.push_back({value, "R_"});
    // Labels 0 to 299 put operands at 1 to 300, each one past the previous, so every entry is the
    // single byte 1. The count 300 is 0x012C.
    const auto table = build_address_table(Bytes(300, 0x21), labels);
    ASSERT_EQ(table.bytes.size(), 304u);
    EXPECT_EQ(Bytes(table.bytes.end() - 4, table.bytes.end()), (Bytes{0xD4, 0xFE, 0x2C, 0x01}));
    EXPECT_EQ(table.one_byte_entries, 300u);
}

}  // namespace
