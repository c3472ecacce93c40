// tarnel-run's machine as the page drives it: one machine at a time, loaded from a program file's
// bytes and run a frame (or an instruction) per call, its screen and state read from the module's
// memory; every call but run_load needs a loaded machine. The page's frame loop, keypad and tone
// stand where tarnel-run has its window.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "chip8/program_files.hpp"
#include "interpreter/dialect_choice.hpp"
#include "interpreter/machine.hpp"
#include "interpreter/profiles.hpp"

namespace {

using namespace tarnel::run;

struct Loaded {
    Profile profile;
    Machine machine;
};

std::optional<Loaded> loaded;
std::string message;  // why the last load failed, or the profile the machine runs

// The state the page shows while paused, in one block: V0-VF, I, the timers, the program counter,
// the stack's depth and calls.
struct StateView {
    std::uint8_t v[16];
    std::uint16_t i;
    std::uint8_t delay;
    std::uint8_t sound;
    std::uint16_t pc;
    std::uint16_t stack_depth;
    std::uint16_t stack[16];
};
// The page reads the fields at these offsets.
static_assert(offsetof(StateView, i) == 16 && offsetof(StateView, pc) == 20 && offsetof(StateView, stack) == 24 &&
              sizeof(StateView) == 56);
StateView state_view;

}  // namespace

extern "C" {

// Loads a program file (any of the four forms) under a dialect (-1: as tarnel-run chooses it) with
// the quirks as --quirks takes them and the instructions a frame (0: the dialect's); 1 on success.
int run_load(const std::uint8_t* file, std::size_t size, int dialect_index, const char* quirks,
             unsigned instructions_per_frame, std::uint32_t seed) {
    loaded.reset();
    std::vector<std::uint8_t> program;
    try {
        program = chip8::read_program(std::span(file, size)).bytes;
    } catch (const chip8::FormatError& error) {
        message = error.what();
        return 0;
    }
    if (dialect_index >= static_cast<int>(std::size(chip8::dialect_rows))) {
        message = "no such dialect";
        return 0;
    }
    const auto dialect =
        dialect_index < 0 ? choose_dialect(program).dialect : static_cast<chip8::Dialect>(dialect_index);
    Profile profile = profile_of(dialect);
    if (const std::optional<QuirksError> error = apply_quirks(quirks, profile.quirks)) {
        message = error->message;
        return 0;
    }
    if (instructions_per_frame != 0) profile.instructions_per_frame = instructions_per_frame;
    loaded.emplace(Loaded{profile, Machine(program, profile, profile.quirks, seed)});
    message = std::string(chip8::dialect_row(dialect).name) + ", quirks " + quirks_text(profile.quirks) + ", " +
              std::to_string(profile.instructions_per_frame) + " instructions a frame";
    return 1;
}

const char* run_message() { return message.c_str(); }
int run_dialect() { return static_cast<int>(loaded->profile.dialect); }
unsigned run_frame_rate() { return loaded->profile.frame_rate; }
int run_extended_screen() { return loaded->profile.extended_screen ? 1 : 0; }

void run_frames(unsigned count) {
    for (unsigned frame = 0; frame < count && loaded->machine.state() != MachineState::exited &&
                             loaded->machine.state() != MachineState::stopped;
         ++frame)
        loaded->machine.run_frame(loaded->profile.instructions_per_frame);
}
void run_step() { loaded->machine.step(); }
void run_set_key(unsigned key, int down) { loaded->machine.set_key(key, down != 0); }

const std::uint8_t* run_pixels() { return loaded->machine.pixels().data(); }
int run_sound_on() { return loaded->machine.sound_on() ? 1 : 0; }
int run_state() { return static_cast<int>(loaded->machine.state()); }
const char* run_stop_reason() { return loaded->machine.stop_reason().c_str(); }

const StateView* run_state_view() {
    const Machine& machine = loaded->machine;
    const Registers& registers = machine.registers();
    for (std::size_t n = 0; n < registers.v.size(); ++n) state_view.v[n] = registers.v[n];
    state_view.i = registers.i;
    state_view.delay = registers.delay;
    state_view.sound = registers.sound;
    state_view.pc = machine.program_counter();
    const std::span<const std::uint16_t> stack = machine.stack();
    state_view.stack_depth = static_cast<std::uint16_t>(stack.size());
    for (std::size_t n = 0; n < stack.size(); ++n) state_view.stack[n] = stack[n];
    return &state_view;
}

}  // extern "C"
