// The HP48 string object both HP48 file formats carry: a prolog and a length field of five
// nibbles each, then the program's bytes; the HP48 keeps every byte low nibble first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace chip8 {

inline constexpr std::uint32_t string_prolog = 0x02A2C;
inline constexpr std::size_t string_header_nibbles = 10;

// The prolog and the length field as five bytes, for a program of this many bytes.
std::array<std::uint8_t, 5> string_header(std::size_t program_bytes);

// Throws FormatError unless the prolog is a string's and the length field counts the nibbles
// that follow it.
void check_string_header(std::uint32_t prolog, std::uint32_t length, std::size_t program_nibbles);

// Nibbles in memory order: each byte low nibble first; and back.
std::vector<std::uint8_t> nibbles_of_bytes(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> bytes_of_nibbles(std::span<const std::uint8_t> nibbles);

// The value of the five nibbles from `first`, low nibble first.
std::uint32_t field_value(std::span<const std::uint8_t> nibbles, std::size_t first);

}  // namespace chip8
