// The raw binary file format: the program's bytes and nothing else.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "chip8/program_files.hpp"

namespace chip8 {

LoadedProgram read_binary(std::span<const std::uint8_t> file);
std::vector<std::uint8_t> write_binary(std::span<const std::uint8_t> program);

}  // namespace chip8
