// What --play adds to the guidance: the program run headless with random keys, under the dialect
// the source selects (or the one asked for), its coverage merged into that of the --coverage files.
#pragma once

#include <cstdint>

#include "chip8/coverage.hpp"
#include "chip8/program_files.hpp"
#include "disassembler/source_writer.hpp"

namespace tarnel::dis {

// Plays `frames` frames from `seed`, merges what the run did into `coverage`, points the request's
// guidance at it and gives the request the header line that says how the run went.
void add_play(const chip8::LoadedProgram& program, unsigned frames, std::uint32_t seed, chip8::Coverage& coverage,
              SourceRequest& request);

}  // namespace tarnel::dis
