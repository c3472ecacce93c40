// Reading the code file into memory at the start of a run, and putting it back with its address
// table at the end of a successful one.
#pragma once

#include <string_view>

#include "common/replacing_output.hpp"
#include "packer/run_state.hpp"

namespace zelmor {

// Reads the code file, found by its name or by one that differs only in case, into
// state.code_file and sets code_size_before_table; the run ends with "Cannot open input file" when
// it cannot be read. The file stays locked until state.code_file is gone: runs on one code file
// follow one another.
void read_code_file(RunState& state);

// Writes code_file.bytes beside the file at code_file.path, ready to be moved over it; the run
// ends with "Cannot write input file" and `name` when that fails, and the file is then as it was.
toolchain::ReplacingOutput write_code_file(const CodeFile& code_file, std::string_view name);

}  // namespace zelmor
