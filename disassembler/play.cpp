#include "disassembler/play.hpp"

#include <string>

#include "interpreter/random_play.hpp"

namespace tarnel::dis {
namespace {

std::string play_note(const run::RandomPlay& play, chip8::Dialect dialect, std::uint32_t seed) {
    const std::string note = "code and data as a run with random keys saw them (";
    const std::string setting = "seed " + std::to_string(seed) + ", " + std::string(chip8::dialect_row(dialect).name);
    const std::string frame = std::to_string(play.frames);
    switch (play.end) {
        case run::MachineState::exited: return note + setting + "): the program exited in frame " + frame;
        case run::MachineState::stopped:
            return note + setting + "): it stopped in frame " + frame + ": " + play.stop_reason;
        default: return note + frame + " frames, " + setting + ")";
    }
}

// The run is the program's own only on its own machine: the dialect asked for, else the one the
// source selects, except that a program in an HP48 file ran on the calculator's CHIP-48 even when
// it uses no instruction that CHIP-8 lacks.
chip8::Dialect dialect_to_play(const chip8::LoadedProgram& program, const SourceRequest& request) {
    if (request.dialect) return *request.dialect;
    const chip8::Dialect selected = dialect_of_code(program.bytes, request.guidance);
    const bool calculator_file =
        program.format == chip8::FileFormat::hp48 || program.format == chip8::FileFormat::ascii;
    return calculator_file && selected == chip8::Dialect::chip8 ? chip8::Dialect::chip48 : selected;
}

}  // namespace

void add_play(const chip8::LoadedProgram& program, unsigned frames, std::uint32_t seed, chip8::Coverage& coverage,
              SourceRequest& request) {
    const chip8::Dialect dialect = dialect_to_play(program, request);
    const run::RandomPlay play = run::play_at_random(program.bytes, dialect, frames, seed);
    coverage.merge(play.coverage);
    request.guidance.coverage = &coverage;
    request.run_note = play_note(play, dialect, seed);
}

}  // namespace tarnel::dis
