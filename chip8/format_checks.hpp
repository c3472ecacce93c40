// What the file-format readers share: the characters of the text formats and the size limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace chip8 {

// The value of a hex digit of either case, -1 for any other character.
int hex_value(std::uint8_t c);
bool is_upper_hex(std::uint8_t c);
bool is_blank(std::uint8_t c);
bool starts_with(std::span<const std::uint8_t> file, std::string_view prefix);

// A character for a message: quoted when printable, else as a byte.
std::string character_text(std::uint8_t c);

// Throws FormatError when the program is larger than the assembler can fill.
void check_program_size(std::size_t bytes);

}  // namespace chip8
