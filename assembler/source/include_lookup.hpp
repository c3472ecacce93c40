// Finding the file an INCLUDE names: in the working directory, then in the including file's
// folder; in each, a file of exactly that name, else one whose last component matches it
// ignoring ASCII case (the first in byte order). A directory never counts as the file.
#pragma once

#include <string>

#include "common/file_handle.hpp"

namespace tarnel {

struct IncludeFile {
    toolchain::FileHandle file;
    std::string path;  // the path it was opened by
    int reason = 0;    // when not found: why the working directory's attempt failed
};

// including_path is the path the including file was opened by, empty for standard input.
IncludeFile find_include_file(const std::string& name, const std::string& including_path);

}  // namespace tarnel
