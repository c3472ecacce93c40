// The CHIP-8 machine of one dialect and set of quirks: memory, registers, stack, timers, keypad and
// screen, run a frame at a time. Each of the 65,536 instruction words is decoded once per dialect,
// when first met, into the handler of its operation, so running an instruction is a fetch and an
// indirect call.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <string>

#include "chip8/address_space.hpp"
#include "chip8/dialects.hpp"
#include "interpreter/display.hpp"
#include "interpreter/profiles.hpp"

namespace tarnel::run {

struct Registers {
    std::array<std::uint8_t, 16> v{};
    std::uint16_t i = 0;
    std::uint8_t delay = 0;
    std::uint8_t sound = 0;
};

enum class MachineState : std::uint8_t { running, waiting_for_key, exited, stopped };

class Machine;

// Told of every instruction a frame runs, when a frame is run with one (the trace).
class InstructionObserver {
public:
    virtual ~InstructionObserver() = default;
    virtual void executed(std::uint16_t address, std::uint16_t word, const Registers& before,
                          const Machine& machine) = 0;
};

class Machine {
public:
    using Handler = void (*)(Machine&, std::uint16_t word);

    // The program is at most chip8::largest_program bytes.
    Machine(std::span<const std::uint8_t> program, const Profile& profile, const Quirks& quirks, std::uint32_t seed);

    // Runs up to the given number of instructions, fewer when a draw waits for the display, a key
    // is awaited or the run ends; then the timers count down one tick.
    void run_frame(unsigned instructions, InstructionObserver* observer = nullptr);
    // Runs a single instruction (stepping while paused); the timers stand still.
    void step(InstructionObserver* observer = nullptr);

    void set_key(unsigned key, bool down);

    MachineState state() const { return state_; }
    const std::string& stop_reason() const { return stop_reason_; }  // when stopped
    const Pixels& pixels() const { return pixels_; }
    bool high_resolution() const { return high_resolution_; }
    bool sound_on() const { return registers_.sound > 0; }
    const Registers& registers() const { return registers_; }
    std::uint16_t program_counter() const { return pc_; }
    std::span<const std::uint16_t> stack() const { return {stack_.data(), stack_depth_}; }  // oldest call first
    std::uint64_t instructions_run() const { return instructions_run_; }
    chip8::Dialect dialect() const { return dialect_; }

private:
    struct Operations;

    template <bool observed>
    void run(unsigned instructions, InstructionObserver* observer);
    void stop(std::string reason);
    void draw_sprite(unsigned x, unsigned y, unsigned height);
    void scroll(int right, int down);

    std::array<std::uint8_t, chip8::memory_size> memory_{};
    Registers registers_;
    std::uint16_t pc_ = chip8::program_start;
    std::array<std::uint16_t, 16> stack_{};
    std::uint8_t stack_depth_ = 0;
    std::uint8_t stack_limit_;
    std::array<bool, 16> keys_{};
    std::uint8_t key_register_ = 0;  // where the awaited key goes
    std::array<std::uint8_t, 8> flags_{};
    Pixels pixels_{};
    bool high_resolution_ = false;
    bool frame_ended_ = false;  // by a display wait, a key wait or the run's end
    MachineState state_ = MachineState::running;
    std::string stop_reason_;
    std::uint64_t instructions_run_ = 0;
    chip8::Dialect dialect_;
    Quirks quirks_;
    std::mt19937 random_;
    std::array<Handler, 0x10000>* handlers_;  // shared by the machines of the dialect
};

}  // namespace tarnel::run
