// The texts the packer prints on the console, and the failures that carry one of its messages to
// the end of the run.
#pragma once

#include <string>
#include <string_view>

#include "common/fatal_error.hpp"

namespace zelmor {

std::string banner();        // including the extra line end that follows it
std::string usage_text();    // built from the type table, ended by its extra line end
std::string options_text();  // the options --help lists after the usage
std::string version_text();  // the version, the banner's title line and the licence line

inline constexpr std::string_view no_valid_type = "\nNo valid type!\a\n\n";
inline constexpr std::string_view list_table_missing = "\nList table does not exist, use the -ll option on tasm.\n";
inline constexpr std::string_view not_enough_memory = "\nNot enough memory\n";
inline constexpr std::string_view success = "Success.\n\n";

// The messages that name a file: each is followed by the name and a line end.
inline constexpr std::string_view cannot_open_input_file = "\nCannot open input file: ";
inline constexpr std::string_view cannot_open_for_list_processing = "\nCannot open inputfile for list processing: ";
inline constexpr std::string_view cannot_open_list_file = "\nCannot open list file: ";
inline constexpr std::string_view code_too_large = "\nCode file too large for a TI-85 string: ";
inline constexpr std::string_view output_is_input = "\nOutput file is an input file: ";
inline constexpr std::string_view cannot_open_output_file = "\nCannot open output file: ";
inline constexpr std::string_view cannot_write_output_file = "\nCannot write output file: ";
inline constexpr std::string_view cannot_write_input_file = "\nCannot write input file: ";

using toolchain::fail;

// Ends the run with the message, the name and a line end.
[[noreturn]] void fail_naming(std::string_view message, std::string_view name);

}  // namespace zelmor
