#include "interpreter/random_play.hpp"

#include "interpreter/coverage_recorder.hpp"
#include "interpreter/profiles.hpp"

namespace tarnel::run {
namespace {

// Long enough for a move or a menu's choice to take, short enough for many in a few thousand frames.
constexpr unsigned longest_hold = 24;
constexpr unsigned longest_pause = 8;
// The keys draw from their own sequence, so that they do not echo the machine's random numbers.
constexpr std::uint32_t keys_stream = 0x6B657973;

// A number below the bound from the engine's own output, the same in every standard library (the
// standard's distributions are not), so that a seed presses the same keys wherever it runs.
unsigned below(std::mt19937& random, unsigned bound) { return static_cast<unsigned>(random() % bound); }

std::mt19937 keys_random(std::uint32_t seed) {
    std::seed_seq sequence{seed, keys_stream};
    return std::mt19937(sequence);
}

}  // namespace

RandomKeys::RandomKeys(std::uint32_t seed) : random_(keys_random(seed)) {}

void RandomKeys::before_frame(Machine& machine) {
    if (frames_left_ > 0) {
        --frames_left_;
        return;
    }
    if (held_) {
        machine.set_key(*held_, false);
        held_.reset();
        frames_left_ = below(random_, longest_pause);
        return;
    }
    held_ = below(random_, 16);
    machine.set_key(*held_, true);
    frames_left_ = below(random_, longest_hold);
}

RandomPlay play_at_random(std::span<const std::uint8_t> program, chip8::Dialect dialect, unsigned frames,
                          std::uint32_t seed) {
    const Profile& profile = profile_of(dialect);
    Machine machine(program, profile, profile.quirks, seed);
    RandomKeys keys(seed);
    CoverageRecorder recorder;
    RandomPlay play;
    while (play.frames < frames && machine.state() != MachineState::exited &&
           machine.state() != MachineState::stopped) {
        keys.before_frame(machine);
        machine.run_frame(profile.instructions_per_frame, &recorder);
        ++play.frames;
    }
    play.coverage = recorder.coverage();
    play.end = machine.state();
    play.stop_reason = machine.stop_reason();
    return play;
}

}  // namespace tarnel::run
