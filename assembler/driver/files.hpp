// Opening the files a run reads, and telling apart the files it writes from those it reads.
#pragma once

#include <string>

#include "driver/run.hpp"

namespace tarnel {

// Opens a source file for text reading; a directory counts as a file that cannot be opened
// (reason EISDIR). On failure reason holds the errno value.
OwnedFile open_source_file(const char* name, int& reason);

// Fatal "Output file is an input file" when the input stream is the target or the listing the
// run writes; output names the destination concerned as given.
void check_not_an_output(const Run& run, std::FILE* input);

}  // namespace tarnel
