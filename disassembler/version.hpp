// The program's name and version, for --version, --help and the generated source.
#pragma once

namespace tarnel::dis {

inline constexpr const char* program_name = "tarnel-dis";
inline constexpr const char* name_and_version = "tarnel-dis 1.0";
inline constexpr const char* banner = "tarnel-dis 1.0 - CHIP-8, CHIP-48 and Super Chip-48 disassembler";

}  // namespace tarnel::dis
