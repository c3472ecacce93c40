// A whole tarnel-dis run: the command line, the input file, the source written to the output.
#pragma once

#include <span>
#include <string_view>

#include "common/streams.hpp"

namespace tarnel::dis {

// Runs on the arguments after the program name and returns the exit status: 0 on success, 1 after
// any error, which is one line on the console naming the file and the reason. An output file is
// written only on success.
int run_disassembler(std::span<const std::string_view> arguments, toolchain::Streams streams = {});

}  // namespace tarnel::dis
