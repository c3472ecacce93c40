// The hex string file format: two upper-case hex digits per byte, high nibble first.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "chip8/program_files.hpp"

namespace chip8 {

// Whether the file is nothing but an even number of upper-case hex digits, as written.
bool is_hex_string(std::span<const std::uint8_t> file);

LoadedProgram read_hex_string(std::span<const std::uint8_t> file);
std::vector<std::uint8_t> write_hex_string(std::span<const std::uint8_t> program);

}  // namespace chip8
