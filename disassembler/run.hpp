// A whole tarnel-dis run: the command line, the input file, the source written to the output.
#pragma once

#include <cstdio>
#include <span>
#include <string_view>

namespace tarnel::dis {

// The standard streams of the run; a caller running it in process may give its own.
struct Streams {
    std::FILE* console = stderr;
    std::FILE* input = stdin;
    std::FILE* output = stdout;
};

// Runs on the arguments after the program name and returns the exit status: 0 on success, 1 after
// any error, which is one line on the console naming the file and the reason. An output file is
// written only on success.
int run_disassembler(std::span<const std::string_view> arguments, Streams streams = {});

}  // namespace tarnel::dis
