// A whole tarnel-run run: the command line, the program file, the machine run headless or in a
// window, and what it writes at the end.
#pragma once

#include <cstdio>
#include <span>
#include <string_view>

namespace tarnel::run {

// The standard streams of the run; a caller running it in process may give its own.
struct Streams {
    std::FILE* console = stderr;
    std::FILE* input = stdin;
    std::FILE* output = stdout;
};

// Runs on the arguments after the program name and returns the exit status: 0 when the run ends
// as asked, 1 after any error (one line on the console naming the file and the reason) or when
// the screen differs from the expected one.
int run_interpreter(std::span<const std::string_view> arguments, Streams streams = {});

}  // namespace tarnel::run
