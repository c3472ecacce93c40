// --play: the program run with random keys shows the code that only a run reaches, under the
// dialect the source selects or the one asked for, and the source still assembles into the same
// bytes.
#include "disassembler/play.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "disassembler/source_writer.hpp"
#include "tests/disassembler/test_files.hpp"
#include "tests/support/round_trip.hpp"

namespace tarnel::dis::testing {
namespace {

std::vector<std::string> nonblank_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string played_source(const Bytes& program, unsigned frames, std::optional<chip8::Dialect> dialect = {},
                          chip8::FileFormat format = chip8::FileFormat::binary) {
    const chip8::LoadedProgram loaded{format, program, {}};
    SourceRequest request;
    request.input_name = "self.ch8";
    request.file_size = program.size();
    request.dialect = dialect;
    chip8::Coverage coverage;
    add_play(loaded, frames, 1, coverage, request);
    return write_source(loaded, request);
}

// Stores CALL #20C over the zero word at #208, where the flow alone stops; the run calls the
// routine through it and then loops at #20A.
TEST(Play, ShowsARoutineReachedThroughAWordTheProgramWrites) {
    const Bytes program = {0xA2, 0x08, 0x60, 0x22, 0x61, 0x0C, 0xF1, 0x55,
                           0x00, 0x00, 0x12, 0x0A, 0x63, 0x05, 0x00, 0xEE};
    const std::string source = played_source(program, 10);
    const std::vector<std::string> expected = {
        "; self.ch8: raw binary, 16 bytes",
        "; a program of 16 bytes, #200 to #20F",
        "; tarnel-dis 1.0 wrote this source; tarnel assembles it back into that file",
        "; code and data as a run with random keys saw them (10 frames, seed 1, chip8)",
        "        OPTION  CHIP8                   ; the dialect: CHIP-8",
        "        OPTION  BINARY                  ; the target form: raw binary",
        "        LD      I, L208",
        "        LD      V0, #22",
        "        LD      V1, #0C",
        "        LD      [I], V1",
        "L208    SYS     #000                    ; reached only at run time; written by the program at #0206",
        "L20A    JP      L20A                    ; reached only at run time",
        "        LD      V3, #05                 ; reached only at run time",
        "        RET                             ; reached only at run time",
    };
    EXPECT_EQ(nonblank_lines(source), expected) << source;

    InProcessTarnel tarnel;
    const Assembly assembly = tarnel.assemble(source);
    EXPECT_TRUE(assembly.clean()) << assembly.console;
    EXPECT_EQ(assembly.target, program);
}

// JP V0, #208 with V0 = 2 and V2 = 4: the VIP's jump goes to #20A, which the flow follows too;
// the HP48 interpreters', to #208 + V2 = #20C, which only their run reaches. A program without
// Super Chip instructions runs as the VIP ran it from a raw binary, and as CHIP-48 ran it from an
// HP48 file.
TEST(Play, RunsUnderTheDialectOfTheSource) {
    const Bytes program = {0x60, 0x02, 0x62, 0x04, 0xB2, 0x08, 0x00, 0x00, 0x12, 0x08, 0x12, 0x0A, 0x12, 0x0C};
    const struct {
        std::optional<chip8::Dialect> dialect;
        chip8::FileFormat format;
        std::string note;
        bool reached_at_run_time;
    } cases[] = {
        {{},
         chip8::FileFormat::binary,
         "; code and data as a run with random keys saw them (5 frames, seed 1, chip8)",
         false},
        {{},
         chip8::FileFormat::hp48,
         "; code and data as a run with random keys saw them (5 frames, seed 1, chip48)",
         true},
        {{},
         chip8::FileFormat::ascii,
         "; code and data as a run with random keys saw them (5 frames, seed 1, chip48)",
         true},
        {chip8::Dialect::chip8, chip8::FileFormat::hp48,
         "; code and data as a run with random keys saw them (5 frames, seed 1, chip8)", false},
        {chip8::Dialect::schip11, chip8::FileFormat::binary,
         "; code and data as a run with random keys saw them (5 frames, seed 1, schip11)", true},
    };
    for (const auto& c : cases) {
        const std::string source = played_source(program, 5, c.dialect, c.format);
        const std::vector<std::string> lines = nonblank_lines(source);
        EXPECT_EQ(lines.at(3), c.note);
        const bool reached =
            std::ranges::count(lines, "L20C    JP      L20C                    ; reached only at run time") == 1;
        EXPECT_EQ(reached, c.reached_at_run_time) << source;
        EXPECT_EQ(source.find("reached only at run time") != std::string::npos, c.reached_at_run_time) << source;
    }
}

}  // namespace
}  // namespace tarnel::dis::testing
