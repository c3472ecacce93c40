// The source tarnel-dis writes: a small program with labels, sprite rows, a jump table and an
// instruction at an odd address, worked out in full; the form each word is written in under each
// dialect; and the header comment.
#include "disassembler/source_writer.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/disassembler/test_files.hpp"
#include "tests/support/round_trip.hpp"

namespace tarnel::dis::testing {
namespace {

// Splits on '\n' with getline, so a last line without a line end still counts, and a final line
// end adds no empty line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The lines after the two OPTION lines that are not blank.
std::vector<std::string> statement_lines(const std::string& source) {
    std::vector<std::string> lines;
    int options = 0;
    for (const std::string& line : lines_of(source)) {
        // The count is tested before it is raised, so the second OPTION line itself is left out
        // and only what follows it is kept. Blank separator lines are dropped, so the word cases
        // list statements alone.
        if (options == 2 && !line.empty()) lines.push_back(line);
        if (line.starts_with("        OPTION  ")) ++options;
    }
    return lines;
}

TEST(SourceWriter, WritesASmallProgramWithLabelsSpritesAJumpTableAndAnOddAddress) {
    // 200 CLS; 202 LD I, 210; 204 JP V0, 206; the table: 206 JP 20B, 208 JP 20D; 20A a byte the
    // flow skips; 20B DRW V0, V1, 5 at an odd address; 20D RET; 20F another skipped byte; 210 the
    // sprite of a zero.
    const Bytes program = {0x00, 0xE0, 0xA2, 0x10, 0xB2, 0x06, 0x12, 0x0B, 0x12, 0x0D, 0x00,
                           0xD0, 0x15, 0x00, 0xEE, 0x3C, 0xF0, 0x90, 0x90, 0x90, 0xF0};
    const std::string expected =
        "; demo.ch8: raw binary, 21 bytes\n"
        "; a program of 21 bytes, #200 to #214\n"
        "; tarnel-dis 1.0 wrote this source; tarnel assembles it back into that file\n"
        "\n"
        "        OPTION  CHIP8                   ; the dialect: CHIP-8\n"
        "        OPTION  BINARY                  ; the target form: raw binary\n"
        "\n"
        "        CLS\n"
        "        LD      I, D210\n"
        "        JP      V0, L206\n"
        "\n"
        "L206    JP      L20B\n"
        "        JP      L20D\n"
        "\n"
        "        ALIGN   OFF                     ; odd sizes and addresses from here on\n"
        "        DB      #00                     ; ........\n"
        "\n"
        "L20B    DRW     V0, V1, 5\n"
        "\n"
        "L20D    RET\n"
        "\n"
        "        DB      #3C                     ; ..####..\n"
        "\n"
        "D210    DB      #F0                     ; ####....\n"
        "        DB      #90                     ; #..#....\n"
        "        DB      #90                     ; #..#....\n"
        "        DB      #90                     ; #..#....\n"
        "        DB      #F0                     ; ####....\n";
    // The third member is empty, so the header has no note line.
    const chip8::LoadedProgram loaded{chip8::FileFormat::binary, program, {}};
    // The second field is the input's size, printed in the first header line. The sixth is false
    // here; in the next test it is true, and there each statement also carries its address and
    // bytes.
    EXPECT_EQ(write_source(loaded, {"demo.ch8", program.size(), {}, {}, {}, false, {}}), expected);

    InProcessTarnel tarnel;
    // Assembling the expected text in process must report nothing and give back the exact bytes,
    // so the source is checked against the assembler and not only against a string.
    const Assembly assembly = tarnel.assemble(expected);
    EXPECT_TRUE(assembly.clean()) << assembly.console;
    EXPECT_EQ(assembly.target, program);
}

TEST(SourceWriter, NamesSubroutinesMarksCodeNeverReachedAndQuotesText) {
    // 200, 202 CALL 20A; 204 LD I, 212; 206 LD V2, [I]; 208 JP 208; 20A the subroutine CLS, RET;
    // 20E LD V1, 1 and JP 208, which nothing reaches; 212 the text the load reads.
    const Bytes program = {0x22, 0x0A, 0x22, 0x0A, 0xA2, 0x12, 0xF2, 0x65, 0x12, 0x08, 0x00, 0xE0, 0x00,
                           0xEE, 0x61, 0x01, 0x12, 0x08, 'H',  'I',  ' ',  'T',  'H',  'E',  'R',  'E'};
    const std::string expected =
        "; demo.ch8: raw binary, 26 bytes\n"
        "; a program of 26 bytes, #200 to #219\n"
        "; tarnel-dis 1.0 wrote this source; tarnel assembles it back into that file\n"
        "\n"
        "        OPTION  CHIP8                   ; the dialect: CHIP-8\n"
        "        OPTION  BINARY                  ; the target form: raw binary\n"
        "\n"
        "        CALL    S20A                    ; 200: 22 0A\n"
        "        CALL    S20A                    ; 202: 22 0A\n"
        "        LD      I, D212                 ; 204: A2 12\n"
        "        LD      V2, [I]                 ; 206: F2 65\n"
        "\n"
        "L208    JP      L208                    ; 208: 12 08\n"
        "\n"
        "; called from #0200, #0202\n"
        "S20A    CLS                             ; 20A: 00 E0\n"
        "        RET                             ; 20C: 00 EE\n"
        "\n"
        "; possibly code never reached\n"
        "        DB      #61, #01, #12, #08      ; 20E: 61 01 12 08  .##....# .......# ...#..#. ....#...\n"
        "\n"
        "D212    DB      #48, #49, #20, #54, #48, #45, #52, #45 ; 212: 48 49 20 54 48 45 52 45  \"HI THERE\"\n";
    const chip8::LoadedProgram loaded{chip8::FileFormat::binary, program, {}};
    EXPECT_EQ(write_source(loaded, {"demo.ch8", program.size(), {}, {}, {}, true, {}}), expected);

    InProcessTarnel tarnel;
    const Assembly assembly = tarnel.assemble(expected);
    EXPECT_TRUE(assembly.clean()) << assembly.console;
    EXPECT_EQ(assembly.target, program);
}

// An empty dialect leaves the choice to the writer, so 00FD comes out as EXIT instead of the SYS
// #0FD it gives under CHIP8.
struct WordCase {
    Bytes program;
    std::optional<chip8::Dialect> dialect;
    std::vector<std::string> lines;
};

TEST(SourceWriter, WritesEachWordInTheFormThatEncodesIt) {
    // A word with a form only under another dialect is written as DW, and its comment names that
    // form and the OPTION it needs. A word with no form anywhere is marked as having no tarnel
    // form. An address inside a word gets an offset, so A201 gives L200+1. 2300 calls #300, past
    // this two-byte program, so L300 is defined by an equate.
    const WordCase cases[] = {
        {{0x00, 0xFD}, chip8::Dialect::chip8, {"        SYS     #0FD"}},
        {{0x00, 0xFD}, {}, {"        EXIT"}},
        {{0xF2, 0x29}, chip8::Dialect::chip48, {"        LD      F, V2"}},
        {{0xF2, 0x29}, chip8::Dialect::schip10, {"        LD      LF, V2"}},
        {{0xF0, 0x85}, chip8::Dialect::schip11, {"        LD      V0, R"}},
        {{0xD1, 0x20},
         chip8::Dialect::chip48,
         {"        DW      #D120                   ; DRW V1, V2, 0 under OPTION SCHIP10"}},
        {{0xD1, 0x2F}, {}, {"        DRW     V1, V2, 15"}},
        {{0xF8, 0x75}, {}, {"        DW      #F875                   ; no tarnel form"}},
        {{0x51, 0x21}, {}, {"        DW      #5121                   ; no tarnel form"}},
        {{0x01, 0x23},
         chip8::Dialect::schip11,
         {"        DW      #0123                   ; SYS #123 under OPTION CHIP8"}},
        {{0x00, 0xC5},
         chip8::Dialect::schip10,
         {"        DW      #00C5                   ; SCD 5 under OPTION SCHIP11"}},
        {{0x81, 0x2E}, {}, {"        SHL     V1, V2"}},
        {{0xF1, 0x65}, {}, {"        LD      V1, [I]"}},
        {{0xF1, 0x55}, {}, {"        LD      [I], V1"}},
        {{0x8A, 0xB4}, {}, {"        ADD     VA, VB"}},
        {{0x7F, 0xFF}, {}, {"        ADD     VF, #FF"}},
        {{0xF7, 0x1E}, {}, {"        ADD     I, V7"}},
        {{0x12, 0x00}, {}, {"L200    JP      L200"}},
        {{0xB2, 0x00}, {}, {"L200    JP      V0, L200"}},
        {{0xA2, 0x01}, {}, {"L200    LD      I, L200+1"}},
        {{0x23, 0x00}, {}, {"L300    =       #300                    ; outside the program", "        CALL    L300"}},
        {{0x12},
         {},
         {"        ALIGN   OFF                     ; odd sizes and addresses from here on",
          "        DB      #12                     ; a lone last byte"}},
    };
    for (const WordCase& c : cases) {
        const chip8::LoadedProgram loaded{chip8::FileFormat::binary, c.program, {}};
        // The file name and size only shape the header, which statement_lines drops. The hex dump
        // names the failing case.
        EXPECT_EQ(statement_lines(write_source(loaded, {"t", c.program.size(), {}, c.dialect, {}, false, {}})), c.lines)
            << hex_dump(c.program);
    }
}

struct HeaderCase {
    chip8::LoadedProgram program;
    std::optional<chip8::FileFormat> target;
    std::string header;
};

TEST(SourceWriter, HeaderNamesTheInputAndWhatTarnelGivesBack) {
    // The size printed is the 15 passed in the options, not the program's 2 bytes. The HP48 case
    // with a note gets a note line and ends with 'into the same program'. A hex target for a
    // binary input adds 'in the target form below'. No bytes gives 'an empty program' in place of
    // the address range.
    const HeaderCase cases[] = {
        {{chip8::FileFormat::hp48, {0x00, 0xE0}, "the header says HPHP48-E, tarnel writes HPHP48-C"},
         {},
         "; in: HP48 binary object, 15 bytes\n"
         "; a program of 2 bytes, #200 to #201\n"
         "; note: the header says HPHP48-E, tarnel writes HPHP48-C\n"
         "; tarnel-dis 1.0 wrote this source; tarnel assembles it into the same program\n"},
        {{chip8::FileFormat::binary, {0x00, 0xE0}, {}},
         chip8::FileFormat::hex,
         "; in: raw binary, 15 bytes\n"
         "; a program of 2 bytes, #200 to #201\n"
         "; tarnel-dis 1.0 wrote this source; tarnel assembles it into the same program, in the target form below\n"},
        {{chip8::FileFormat::ascii, {}, {}},
         {},
         "; in: HP48 ASCII transfer, 15 bytes\n"
         "; an empty program\n"
         "; tarnel-dis 1.0 wrote this source; tarnel assembles it back into that file\n"},
    };
    for (const HeaderCase& c : cases) {
        const std::string source = write_source(c.program, {"in", 15, c.target, {}, {}, false, {}});
        // find gives the start of the first blank line, so + 1 keeps the header's last line end.
        // Without a blank line, npos + 1 wraps to 0 and the empty result fails the comparison.
        EXPECT_EQ(source.substr(0, source.find("\n\n") + 1), c.header);
    }
}

TEST(SourceWriter, KeepsControlCharactersOfTheInputNameOutOfTheComment) {
    const std::string source =
        write_source({chip8::FileFormat::binary, {0x00, 0xE0}, {}}, {"a\nb\rc", 2, {}, {}, {}, false, {}});
    // Both '\n' and '\r' in the name come out as '?', so the header's first line stays one comment
    // line.
    EXPECT_TRUE(source.starts_with("; a?b?c: raw binary, 2 bytes\n")) << source;
}

}  // namespace
}  // namespace tarnel::dis::testing
