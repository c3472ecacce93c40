// The last step of a run: the output file, then for the shell types the code
// file with its table. Each is written to a temporary file beside it and moved
// over it, so that every file is either as it was or complete.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

#include "run_state.hpp"

namespace zelmor {

// Writes `output` to state.filename and, when `rewrite_code`, state.code to
// state.codefile; false after printing the message that ends the run. A failure
// with the code file comes after the output has been moved into place.
bool write_results(const RunState& state, std::span<const std::uint8_t> output, bool rewrite_code,
                   std::FILE* console);

}  // namespace zelmor
