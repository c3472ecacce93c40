// Code and data told apart by the flow from 0x200, and where the labels go: each case is a small
// program and its statements, written as c (an instruction), b (a lone last byte reached as code)
// or dN (a data line of N bytes), each after its label, with ! before a statement that has a note
// above it, | before a new sprite frame, [its comment] after it, then the names of addresses outside.
#include "disassembler/layout.hpp"

#include <gtest/gtest.h>

#include <string>

#include "chip8/number_text.hpp"
#include "tests/disassembler/test_files.hpp"

namespace tarnel::dis::testing {
namespace {

// Builds a label from the kind's letter and the address's hex text minus its first character, so
// kind L at 0x204 reads L204.
std::string label(LabelKind kind, std::uint16_t address) {
    std::string name(1, static_cast<char>(kind));
    return name.append(chip8::hex_text(address, 3), 1);
}

// Writes a layout in the notation the cases use: statements joined by single spaces, each marked
// in the order !, |, label, kind, [comment], then the outside addresses.
std::string describe(const Layout& layout) {
    std::string text;
    for (const Statement& statement : layout.statements) {
        if (!text.empty()) text += ' ';
        if (!statement.note.empty()) text += '!';
        if (statement.frame_start) text += '|';
        // The labels hold one slot per program byte, indexed from 0x200, so a statement's slot is
        // its address less 0x200; an empty slot means no label is written.
        if (const auto kind = layout.labels[statement.address - 0x200]) text += label(*kind, statement.address) + ":";
        // Code of two bytes is an instruction; any other code size is written as b, the lone last
        // byte reached as code.
        if (statement.code)
            text += statement.size == 2 ? "c" : "b";
        else
            text.append("d").append(std::to_string(statement.size));
        // A comment such as "reached only at run time" appears in brackets right after its
        // statement.
        if (!statement.comment.empty()) text += "[" + statement.comment + "]";
    }
    // Addresses outside the program have no statement and come last, in the order the layout keeps
    // them. For example, 0x1FE and 0x300 give " =D1FE =L300".
    for (const auto& [address, kind] : layout.outside) text += " =" + label(kind, address);
    return text;
}

// Used to write long runs of one-byte sprite rows, such as 32 copies of "d1 ".
std::string repeated(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

// One case: the name shown by SCOPED_TRACE, the program loaded at 0x200, and the expected notation
// from describe.
struct LayoutCase {
    const char* name;
    Bytes program;
    std::string statements;
};

// In "a jump over data", JP #204 at 0x200 makes 0x204 a labelled target, so the two bytes AB CD it
// skips are never reached and become one data line: "c d2 L204:c".
TEST(Layout, FollowsTheFlowFrom0x200) {
    const LayoutCase cases[] = {
        {"empty program", {}, ""},
        {"a jump over data", {0x12, 0x04, 0xAB, 0xCD, 0x00, 0xE0}, "c d2 L204:c"},
        {"a skip leads on both ways, even into a word no form encodes",
         {0x30, 0x00, 0x12, 0x06, 0xFF, 0xFF, 0x00, 0xE0},
         "c c c L206:c"},
        {"a call returns to the next word; RET ends the way",
         {0x22, 0x06, 0x12, 0x02, 0x11, 0x11, 0x00, 0xEE},
         "c L202:c d2 S206:c"},
        {"EXIT ends the way", {0x00, 0xFD, 0x00, 0xE0}, "c d2"},
        {"a word no form encodes ends the way", {0x51, 0x21, 0x00, 0xE0}, "c d2"},
        {"the way ends at the end of the program", {0x30, 0x00}, "c"},
        {"a lone last byte reached as code", {0x00, 0xE0, 0x12}, "c b"},
        {"LD I names data, or code the flow reaches, or an instruction's second byte",
         {0xA2, 0x06, 0xA2, 0x01, 0x12, 0x04, 0xFF},
         "L200:c c L204:c D206:d1"},
        {"a jump to an instruction's second byte: the lower instruction is kept",
         {0x12, 0x01, 0xE0, 0x00, 0xEE},
         "L200:c d1 c"},
        {"jump table: the base, then the entries while they are JPs",
         {0x60, 0x02, 0xB2, 0x04, 0x12, 0x0A, 0x12, 0x0C, 0x00, 0x00, 0x00, 0xE0, 0x00, 0xEE},
         "c c L204:c c d2 L20A:c L20C:c"},
        {"data lines of eight bytes", Bytes{0x12, 0x14} + Bytes(18, 0x55) + Bytes{0x00, 0xEE}, "c d8 d8 d2 L214:c"},
        {"data cut at an LD I target, a byte a line from there",
         Bytes{0xA2, 0x0A, 0x12, 0x10} + Bytes(12, 0x55) + Bytes{0x00, 0xEE}, "c c d6 D20A:d1 d1 d1 d1 d1 d1 L210:c"},
        {"sprite rows for 32 bytes, then lines of eight", Bytes{0xA2, 0x04, 0x00, 0xEE} + Bytes(40, 0x55),
         "c c D204:" + repeated("d1 ", 32) + "d8"},
        {"a zero word reached by running on ends the way, one jumped to is code",
         {0x30, 0x00, 0x00, 0x00, 0x12, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
         "c d2 c d2 L208:c d2"},
        {"table entries as long as the first one, while they keep its shape",
         {0xB2, 0x02, 0x6F, 0x01, 0x22, 0x0E, 0x12, 0x00, 0x6F, 0x02, 0x22, 0x0E, 0x12, 0x00, 0x00, 0xEE},
         "L200:c L202:c c c c c c S20E:c"},
        {"a table bounded by the values V0 can hold: RND 3, shifted left twice",
         {0xC0, 0x03, 0x80, 0x0E, 0x80, 0x0E, 0xB2, 0x08, 0xA2, 0x1C, 0x00, 0xEE, 0xA2, 0x1C, 0x00,
          0xEE, 0xA2, 0x1C, 0x00, 0xEE, 0xA2, 0x1C, 0x00, 0xEE, 0xA2, 0x1C, 0x00, 0xEE, 0xFF, 0x00},
         "c c c c L208:c c c c c c c c !d4 D21C:d1 d1"},
        {"a table bounded by LD V0; a lone JP left over is no code",
         {0x60, 0x02, 0xB2, 0x04, 0x12, 0x0A, 0x12, 0x0A, 0x12, 0x0A, 0x00, 0xE0},
         "c c L204:c c d2 L20A:c"},
        {"a drawn sprite in frames of the draw's height; an 8-byte one 16 wide",
         {0xA2, 0x0A, 0xD0, 0x13, 0xA2, 0x10, 0xD0, 0x10, 0x00, 0xEE, 0x81,
          0x42, 0x24, 0x18, 0x24, 0x42, 0xFF, 0x00, 0x00, 0xFF, 0xF0, 0x0F},
         "c c c c c D20A:d1 d1 d1 |d1 d1 d1 D210:d2 d2 d2"},
        {"bytes an LD I points at and a load reads are plain bytes",
         {0xA2, 0x06, 0xF1, 0x65, 0x00, 0xEE, 0x01, 0x02, 0x03},
         "c c c D206:d3"},
        {"addresses outside the program", {0x23, 0x00, 0xA1, 0xFE, 0xA3, 0x00, 0x00, 0xEE}, "c c c c =D1FE =L300"},
    };
    for (const LayoutCase& c : cases) {
        // Names the failing case in the output, since all cases share one EXPECT_EQ.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(lay_out(c.program)), c.statements);
    }
}

// A jump word the program writes at #208 (JP #20C over a zero word), run from 0x200: the run says
// what the flow cannot see; the user's --code and --data override the flow too.
TEST(Layout, GuidanceOverridesTheFlow) {
    // LD I, #208; LD V0, #12; LD V1, #0C; LD [I], V1 stores 12 0C at 0x208, which is JP #20C; the
    // static flow sees only the zero word there.
    const Bytes self_writing = {0xA2, 0x08, 0x60, 0x12, 0x61, 0x0C, 0xF1, 0x55, 0x00,
                                0x00, 0x00, 0x00, 0x00, 0xE0, 0x12, 0x0E, 0xFF, 0xFF};
    // Marks that fit the program: x on what ran, w with 206 on the bytes stored at 0x208 and 0x209
    // (shown later as "written by the program at #0206"), and r on 0x210 to 0x211, which become
    // data.
    const chip8::Coverage run = chip8::read_coverage(
        "tarnel coverage 1\n200 x\n202 x\n204 x\n206 x\n208 xw 206\n209 w 206\n20C x\n20E x\n210-211 r\n");
    Guidance guided;
    // Guidance stores only a pointer, so run must outlive every case that copies guided.
    guided.coverage = &run;
    // loop jumps back to 0x200 at once, so the flow never reaches 0x202; straight runs CLS, CLS,
    // then jumps back to the start.
    const Bytes loop = {0x12, 0x00, 0x00, 0xE0, 0x00, 0xEE};
    const Bytes straight = {0x00, 0xE0, 0x00, 0xE0, 0x12, 0x00};
    // Each Guidance here is built as code addresses, then inclusive data ranges, then a coverage
    // pointer.
    const struct {
        const char* name;
        Bytes program;
        Guidance guidance;
        std::string statements;
    } cases[] = {
        {"the flow alone stops at the zero word", self_writing, {}, "c c c c D208:d8 d2"},
        {"the run makes the written word and what it jumps to code, the bytes it read data", self_writing, guided,
         "c c c c L208:c[reached only at run time; written by the program at #0206] d2 c[reached only at run time] "
         "L20E:c[reached only at run time] d2"},
        {"--code starts a way the flow misses", loop, {{0x202}, {}, nullptr}, "L200:c c c"},
        {"--data ends a way", straight, {{}, {{0x202, 0x203}}, nullptr}, "c !d4"},
        {"an instruction whose second byte is data is data too", straight, {{}, {{0x203, 0x203}}, nullptr}, "c !d4"},
        {"--data wins over --code", loop, {{0x202}, {{0x202, 0x202}}, nullptr}, "L200:c !d4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case passes its own guidance; an empty one gives the same layout as lay_out with
        // the flow alone.
        EXPECT_EQ(describe(lay_out(c.program, c.guidance)), c.statements);
    }
}

}  // namespace
}  // namespace tarnel::dis::testing
