// The packer's command line: the type letter with the values of type H, and the file names
// derived from the code file argument.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "packer/run_state.hpp"

namespace zelmor {

// One or two arguments, else the run ends with the usage text.
void check_argument_count(std::span<const std::string_view> args);

// Sets type_letter (and first_header_value, second_header_value for type H) from the optional type argument; the run
// ends with "No valid type!" when its first character is no type letter.
void choose_type(RunState& state, std::optional<std::string_view> type_argument);

// Sets code_argument, code_file_label, string_file_name, listing_name and the code file's path from the argument.
void derive_names(RunState& state, std::string_view code_argument);

// The part of a path after its last '/' or '\'.
std::string_view last_component(std::string_view path);

// The TI-85 variable name: the last component's characters before its first '.', at most eight.
std::string variable_name(std::string_view code_argument);

}  // namespace zelmor
