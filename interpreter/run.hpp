// A whole tarnel-run run: the command line, the program file, the machine run headless or in a
// window, and what it writes at the end.
#pragma once

#include <span>
#include <string_view>

#include "common/streams.hpp"

namespace tarnel::run {

// Runs on the arguments after the program name and returns the exit status: 0 when the run ends
// as asked, 1 after any error (one line on the console naming the file and the reason) or when
// the screen differs from the expected one.
int run_interpreter(std::span<const std::string_view> arguments, toolchain::Streams streams = {});

}  // namespace tarnel::run
