// The fixed texts the packer prints on the console.
#pragma once

#include <string>
#include <string_view>

namespace zelmor {

std::string banner();        // including the extra line end that follows it
std::string usage_text();    // built from the type table, ended by its extra line end
std::string version_text();  // the banner's title line and the licence line

inline constexpr std::string_view no_valid_type = "\nNo valid type!\a\n\n";
inline constexpr std::string_view list_table_missing =
    "\nList table does not exist, use the -ll option on tasm.\n";
inline constexpr std::string_view not_enough_memory = "\nNot enough memory\n";
inline constexpr std::string_view success = "Success.\n\n";

// A message that names a file: the prefix, the name and a line end.
std::string message_with(std::string_view prefix, std::string_view name);

}  // namespace zelmor
