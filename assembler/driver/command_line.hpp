// The command line "Target [Source] [List]": names, defaults, the three files and the listing header.
#pragma once

#include <span>
#include <string_view>

namespace tarnel {

struct Run;

void parse_command_line(Run& run, std::span<const std::string_view> arguments);

}  // namespace tarnel
