// The program's name and version, for --version and --help.
#pragma once

namespace tarnel::run {

inline constexpr const char* program_name = "tarnel-run";
inline constexpr const char* banner = "tarnel-run 1.0 - CHIP-8, CHIP-48 and Super Chip-48 interpreter";

}  // namespace tarnel::run
