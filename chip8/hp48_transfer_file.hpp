// The HP48 ASCII transfer file format: a "%%HP:" line, then the string object's nibbles as hex
// digits in memory order and their checksum, between double quotes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "chip8/program_files.hpp"

namespace chip8 {

bool is_hp48_transfer(std::span<const std::uint8_t> file);

LoadedProgram read_hp48_transfer(std::span<const std::uint8_t> file);
std::vector<std::uint8_t> write_hp48_transfer(std::span<const std::uint8_t> program);

}  // namespace chip8
