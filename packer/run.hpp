// One whole packer run, from the command line to the output file. It never
// ends the process, so it can be called again in the same process.
#pragma once

#include <cstdio>
#include <span>
#include <string_view>

namespace zelmor {

// `args` are the arguments after the program name; everything the run says
// goes to `console`. Returns the exit status: 0 after "Success." or the help
// and version texts, else 1, also when the console could not be written.
int run_packer(std::span<const std::string_view> args, std::FILE* console);

}  // namespace zelmor
