// Opening the source files a run reads, and telling them apart from the files it writes.
#pragma once

#include <cstdio>

#include "assembler/source/pass_one.hpp"
#include "common/file_handle.hpp"

namespace tarnel {

// Opens a source file for text reading; a directory counts as a file that cannot be opened
// (reason EISDIR). On failure reason holds the errno value.
toolchain::FileHandle open_source_file(const char* name, int& reason);

// Fatal "Output file is an input file", naming the destination as given, when the input stream
// is the target or the listing the run writes. A listing found to be an input is dropped, so
// that it cannot be moved over the file it was read from.
void check_not_an_output(const ProtectedOutputs& outputs, std::FILE* input);

}  // namespace tarnel
