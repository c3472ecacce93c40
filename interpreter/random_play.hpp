// A run nobody plays: the program run headless for a number of frames with keys pressed at random,
// and what it executed, read and wrote, as tarnel-run --coverage records it. tarnel-dis runs it to
// see the code that only a run reaches.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>

#include "chip8/coverage.hpp"
#include "chip8/dialects.hpp"
#include "interpreter/machine.hpp"

namespace tarnel::run {

// One key at a time, held for a few frames, then every key up for a few, so that a program
// waiting for a press and one polling a held key both go on. A seed always presses the same keys.
class RandomKeys {
public:
    explicit RandomKeys(std::uint32_t seed);
    // Presses or releases a key, or neither, before the machine runs its next frame.
    void before_frame(Machine& machine);

private:
    std::mt19937 random_;
    std::optional<unsigned> held_;
    unsigned frames_left_ = 0;  // before the key is released or the next one pressed
};

struct RandomPlay {
    chip8::Coverage coverage;
    unsigned frames = 0;  // run, the one it ended in included
    MachineState end = MachineState::running;
    std::string stop_reason;  // when it stopped
};

// Runs the program under the dialect's profile for up to `frames` frames, the machine's random
// numbers and the keys from `seed`. A run that exits or stops early gives what it did until then.
RandomPlay play_at_random(std::span<const std::uint8_t> program, chip8::Dialect dialect, unsigned frames,
                          std::uint32_t seed);

}  // namespace tarnel::run
