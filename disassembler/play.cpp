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

}  // namespace

void add_play(const chip8::LoadedProgram& program, unsigned frames, std::uint32_t seed, chip8::Coverage& coverage,
              SourceRequest& request) {
    // The run is the program's own only under the dialect the source selects.
    const chip8::Dialect dialect = request.dialect.value_or(dialect_of_code(program.bytes, request.guidance));
    const run::RandomPlay play = run::play_at_random(program.bytes, dialect, frames, seed);
    coverage.merge(play.coverage);
    request.guidance.coverage = &coverage;
    request.run_note = play_note(play, dialect, seed);
}

}  // namespace tarnel::dis
