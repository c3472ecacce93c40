// Reading the code file into memory at the start of a run, and putting it back with its address
// table at the end of a successful one.
#pragma once

#include <string_view>

#include "run_state.hpp"

namespace zelmor {

// Reads the code file, found by its name or by one that differs only in case, into
// state.code_file and sets code_size_before_table; the run ends with "Cannot open input file" when it
// cannot be read.
void read_code_file(RunState& state);

// Replaces the file at code_file.path by code_file.bytes; the run ends with "Cannot write input
// file" and `name` when that fails, and the file is then as it was.
void replace_code_file(const CodeFile& code_file, std::string_view name);

}  // namespace zelmor
