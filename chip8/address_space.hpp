// The CHIP-8 memory a program lives in.
#pragma once

#include <cstddef>
#include <cstdint>

namespace chip8 {

// Where a program is loaded and starts.
inline constexpr std::uint16_t program_start = 0x200;
inline constexpr std::size_t memory_size = 0x1000;
// The bytes a program may occupy: #200 to #FFE, 3,583 bytes, as the assembler fills them.
inline constexpr std::size_t largest_program = 0xFFF - program_start;

}  // namespace chip8
