// What every program's --help and --version share: the licence line, and writing the text.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace toolchain {

inline constexpr std::string_view licence_line =
    "Copyright (c) 2026 the tarnel authors; released under the MIT licence.\n";

// The text of --version: the program's title line, then the licence line.
std::string version_text(std::string_view title);

// Writes the text of --help or --version and returns the exit status: 1 when it could not be
// written, else 0.
int show_text(std::string_view text, std::FILE* output);

}  // namespace toolchain
