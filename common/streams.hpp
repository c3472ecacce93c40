// The standard streams of a run; a caller running a program in process may give its own.
#pragma once

#include <cstdio>

namespace toolchain {

struct Streams {
    std::FILE* console = stderr;
    std::FILE* input = stdin;
    std::FILE* output = stdout;
};

}  // namespace toolchain
