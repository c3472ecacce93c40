// The HP48 binary object file format: "HPHP48-" and a letter, then the string object that holds
// the program.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "chip8/program_files.hpp"

namespace chip8 {

// Whether the file begins as an HP48 binary object does.
bool is_hp48_object(std::span<const std::uint8_t> file);

LoadedProgram read_hp48_object(std::span<const std::uint8_t> file);
std::vector<std::uint8_t> write_hp48_object(std::span<const std::uint8_t> program);

}  // namespace chip8
