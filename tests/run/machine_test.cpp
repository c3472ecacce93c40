/*
 * Tests Machine, the interpreter for the CHIP-8 dialects. Each test builds a machine from 16-bit
 * instruction words with machine_for, using the dialect's profile, its quirks and a random seed.
 * It then drives the machine with run_frame, step or set_key and reads back registers, timers,
 * state, the instruction count and the stop reason. The cases cover flags, decimal digits and
 * fonts, timers, key waits, random numbers, and the ways a run stops or exits.
 */
#include "interpreter/machine.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/run/program_words.hpp"

namespace tarnel::run {
namespace {

using chip8::Dialect;

// The seed defaults to 1, so a machine built without one always draws the same numbers.
Machine machine_for(std::initializer_list<std::uint16_t> words, Dialect dialect = Dialect::chip8,
                    std::uint32_t seed = 1) {
    const Profile& profile = profile_of(dialect);
    return Machine(bytes_of(words), profile, profile.quirks, seed);
}

// The arithmetic and the flag: the result goes to Vx first, so VF as Vx keeps the flag.
TEST(Machine, ArithmeticSetsTheFlag) {
    struct Case {
        const char* what;
        std::initializer_list<std::uint16_t> program;
        unsigned reg;
        std::uint8_t value;
        std::uint8_t flag;
    };
    // Traced: 0xF0 + 0x20 = 0x110 leaves V0 = 0x10 with carry 1; 0x10 - 0x20 wraps to 0xF0 with VF
    // 0 for the borrow; 7xnn wraps 0xFF + 2 to 0x01 and keeps VF at 0xAA.
    const Case cases[] = {
        {"add with carry", {0x60F0, 0x6120, 0x8014}, 0, 0x10, 1},
        {"add without", {0x6010, 0x6120, 0x8014}, 0, 0x30, 0},
        {"sub, no borrow when equal", {0x6020, 0x6120, 0x8015}, 0, 0x00, 1},
        {"sub with borrow", {0x6010, 0x6120, 0x8015}, 0, 0xF0, 0},
        {"subn", {0x6010, 0x6120, 0x8017}, 0, 0x10, 1},
        {"subn with borrow", {0x6030, 0x6120, 0x8017}, 0, 0xF0, 0},
        {"add into VF: the carry wins", {0x6FF0, 0x6120, 0x8F14}, 0xF, 0x01, 1},
        {"sub into VF: the flag wins", {0x6F10, 0x6120, 0x8F15}, 0xF, 0x00, 0},
        {"add value wraps, VF untouched", {0x6FAA, 0x60FF, 0x7002}, 0, 0x01, 0xAA},
    };
    for (const Case& c : cases) {
        Machine machine = machine_for(c.program);
        // The word count is passed as the frame's budget, so each instruction runs once.
        machine.run_frame(static_cast<unsigned>(c.program.size()));
        ASSERT_EQ(machine.state(), MachineState::running) << c.what;
        EXPECT_EQ(machine.registers().v[c.reg], c.value) << c.what;
        EXPECT_EQ(machine.registers().v[0xF], c.flag) << c.what;
    }
}

TEST(Machine, StoresDecimalDigitsAndPointsAtTheFont) {
    // LD V0, 254; LD I, #300; LD B, V0; LD V2, [I] (the VIP's I moves on); LD F, V1 after LD V1, #0A.
    Machine machine = machine_for({0x60FE, 0xA300, 0xF033, 0xF265, 0x6A0A, 0xFA29});
    machine.run_frame(6);
    EXPECT_EQ(machine.registers().v[0], 2);
    EXPECT_EQ(machine.registers().v[1], 5);
    EXPECT_EQ(machine.registers().v[2], 4);
    EXPECT_EQ(machine.registers().i, 10 * 5);
    Machine large = machine_for({0x6009, 0xF030}, Dialect::schip11);
    large.run_frame(2);
    // On the Super Chip 1.1 the large font starts at 0x50 with 10 bytes per digit, so digit 9 is
    // at 0x50 + 90.
    EXPECT_EQ(large.registers().i, 0x50 + 9 * 10);
}

TEST(Machine, TimersTickOncePerFrameDownToZero) {
    // LD V0, 2; LD DT, V0; LD ST, V0; then a jump to itself.
    Machine machine = machine_for({0x6002, 0xF015, 0xF018, 0x1206});
    // After one frame the delay of 2 has ticked once to 1 and the sound timer is still on; the
    // next frame brings both to 0, and a third leaves them at 0 rather than wrapping.
    machine.run_frame(3);
    EXPECT_EQ(machine.registers().delay, 1);
    EXPECT_TRUE(machine.sound_on());
    machine.run_frame(11);
    EXPECT_EQ(machine.registers().delay, 0);
    EXPECT_FALSE(machine.sound_on());
    machine.run_frame(11);
    EXPECT_EQ(machine.registers().delay, 0);
}

TEST(Machine, KeyWaitTakesTheNextPress) {
    // LD V5, K; then a jump to itself.
    Machine machine = machine_for({0xF50A, 0x1202});
    // A key already down when the wait starts does not end it; only a press that comes during the
    // wait does.
    machine.set_key(3, true);  // held before the wait: not a press during it
    machine.run_frame(11);
    EXPECT_EQ(machine.state(), MachineState::waiting_for_key);
    // The second frame checks the program counter at #202, the instruction after the wait.
    machine.run_frame(11);
    EXPECT_EQ(machine.program_counter(), 0x202);
    // The press ends the wait at once, without another frame, and stores the key number in V5.
    machine.set_key(0xC, true);
    EXPECT_EQ(machine.state(), MachineState::running);
    EXPECT_EQ(machine.registers().v[5], 0xC);
}

TEST(Machine, RandomNumbersRepeatWithTheSeedAndKeepTheMask) {
    const auto numbers = [](std::uint32_t seed) {
        std::vector<std::uint8_t> drawn;
        // RND V0, #0F; then back to it.
        Machine machine = machine_for({0xC00F, 0x1200}, Dialect::chip8, seed);
        // Each pass steps once for RND and once for the jump back, giving 50 draws.
        for (int i = 0; i < 50; ++i) {
            machine.step();
            machine.step();
            drawn.push_back(machine.registers().v[0]);
        }
        return drawn;
    };
    EXPECT_EQ(numbers(7), numbers(7));
    EXPECT_NE(numbers(7), numbers(8));
    // The mask 0x0F keeps every draw at or below 15.
    for (const std::uint8_t number : numbers(7)) EXPECT_LE(number, 0x0F);
}

TEST(Machine, StopsWithAClearReason) {
    struct Case {
        Dialect dialect;
        std::initializer_list<std::uint16_t> program;
        std::string reason;
        std::uint64_t instructions;
    };
    // The count includes the instruction that stops the run, as with 2 for #5AB1 and 13 for the
    // twelfth call plus the one that overflows. #1FFF counts only the jump, since an instruction
    // at #0FFF would reach #1000. 0xFFF + VF (1) is the #1000 of the Bxnn case.
    const Case cases[] = {
        {Dialect::chip8, {0x6000, 0x5AB1}, "unknown instruction #5AB1 at #0202", 2},
        {Dialect::chip48, {0x00FF}, "unknown instruction #00FF at #0200", 1},
        {Dialect::chip8, {0x0123}, "machine code call #123 at #0200 cannot run", 1},
        {Dialect::schip11, {0xF885}, "unknown instruction #F885 at #0200", 1},
        // The 16 x 16 sprite is the Super Chip's.
        {Dialect::chip8, {0xD120}, "unknown instruction #D120 at #0200", 1},
        {Dialect::chip48, {0xD120}, "unknown instruction #D120 at #0200", 1},
        {Dialect::chip8, {0x00EE}, "return with an empty stack at #0200", 1},
        // Calls itself: the VIP keeps 12 returns, the HP48 16.
        {Dialect::chip8, {0x2200}, "stack overflow at #0200", 13},
        {Dialect::schip10, {0x2200}, "stack overflow at #0200", 17},
        // Bxnn adds Vx: #FFF + VF.
        {Dialect::chip48, {0x6F01, 0xBFFF}, "jump outside memory to #1000 at #0202", 2},
        {Dialect::chip8, {0x1FFF}, "instruction outside memory at #0FFF", 1},
    };
    for (const Case& c : cases) {
        Machine machine = machine_for(c.program, c.dialect);
        // A budget of 100 is more than any case here needs, 17 calls at most.
        machine.run_frame(100);
        EXPECT_EQ(machine.state(), MachineState::stopped) << c.reason;
        EXPECT_EQ(machine.stop_reason(), c.reason);
        EXPECT_EQ(machine.instructions_run(), c.instructions) << c.reason;
    }
}

TEST(Machine, ExitEndsTheRun) {
    // 00FD ends the run on this dialect, so 6001 never runs and V0 stays 0.
    Machine machine = machine_for({0x00FD, 0x6001}, Dialect::schip10);
    machine.run_frame(10);
    EXPECT_EQ(machine.state(), MachineState::exited);
    EXPECT_EQ(machine.registers().v[0], 0);
}

}  // namespace
}  // namespace tarnel::run
