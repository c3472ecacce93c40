// A run with random keys: the coverage it records, how it ends, and keys that reach every branch
// of a program that waits for them.
#include "interpreter/random_play.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/run/program_words.hpp"

namespace tarnel::run {
namespace {

using chip8::Dialect;

TEST(RandomPlay, RecordsWhatTheRunDidAndHowItEnded) {
    struct Case {
        const char* what;
        std::initializer_list<std::uint16_t> program;
        Dialect dialect;
        unsigned frames;
        std::string coverage;
        unsigned frames_run;
        MachineState end;
        std::string stop_reason;
    };
    const Case cases[] = {
        // Stores CALL #20C over the zero word at #208, runs into it, and loops at #20A after the RET.
        {"a call the program writes",
         {0xA208, 0x6022, 0x610C, 0xF155, 0x0000, 0x120A, 0x6305, 0x00EE},
         Dialect::chip8,
         10,
         "tarnel coverage 1\n200 x\n202 x\n204 x\n206 x\n208 xw 206\n209 w 206\n20A x\n20C x\n20E x\n",
         10,
         MachineState::running,
         ""},
        {"no frame: no run", {0x1200}, Dialect::chip8, 0, "tarnel coverage 1\n", 0, MachineState::running, ""},
        // A draw of the digit 0 ends the first frame; the second returns with nothing to return to.
        {"a stop keeps what ran before it",
         {0x6000, 0xF029, 0xD005, 0x00EE},
         Dialect::chip8,
         5,
         "tarnel coverage 1\n000-004 r\n200 x\n202 x\n204 x\n206 x\n",
         2,
         MachineState::stopped,
         "return with an empty stack at #0206"},
        {"an exit",
         {0x6001, 0x00FD, 0x1200},
         Dialect::schip11,
         5,
         "tarnel coverage 1\n200 x\n202 x\n",
         1,
         MachineState::exited,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RandomPlay play = play_at_random(bytes_of(c.program), c.dialect, c.frames, 1);
        EXPECT_EQ(chip8::coverage_text(play.coverage), c.coverage);
        EXPECT_EQ(play.frames, c.frames_run);
        EXPECT_EQ(play.end, c.end);
        EXPECT_EQ(play.stop_reason, c.stop_reason);
    }
}

// Waits for a key and jumps to the JP #200 of that key in a table of sixteen: every entry runs
// once every key has been pressed.
TEST(RandomPlay, PressesEveryKeyAndTheSameOnesForTheSameSeed) {
    std::vector<std::uint8_t> program = bytes_of({0xF00A, 0x8004, 0xB206});
    for (int key = 0; key < 16; ++key) program.insert(program.end(), {0x12, 0x00});
    const RandomPlay play = play_at_random(program, Dialect::chip8, 3000, 7);
    for (unsigned key = 0; key < 16; ++key)
        EXPECT_EQ(play.coverage.marks[0x206 + 2 * key], chip8::mark::executed) << "key " << key;
    EXPECT_EQ(play.end, MachineState::waiting_for_key);

    // Which key comes first shows in what runs in the first frames, the same for the same seed.
    const auto first_keys = [&](std::uint32_t seed) {
        return chip8::coverage_text(play_at_random(program, Dialect::chip8, 30, seed).coverage);
    };
    EXPECT_EQ(first_keys(7), first_keys(7));
}

}  // namespace
}  // namespace tarnel::run
