// Opening the files a run reads and writes.
#pragma once

#include "driver/run.hpp"

namespace tarnel {

// Opens a source file for text reading; a directory counts as a file that cannot be opened.
OwnedFile open_source_file(const char* name);

}  // namespace tarnel
