// Reading a hexadecimal number the way C's formatted input reads "%x": white
// space skipped, an optional sign and 0x prefix, then the digits. Written out so
// that any input, however long its number, has a defined result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace zelmor {

inline constexpr std::size_t unlimited_width = std::numeric_limits<std::size_t>::max();

// The value stored in an unsigned int, starting at pos and reading at most
// `width` characters after the white space; pos moves past what was read.
// nullopt when no digit could be read. A number too large for an unsigned
// long saturates, as strtoul does.
std::optional<std::uint32_t> scan_hex(std::string_view text, std::size_t& pos, std::size_t width = unlimited_width);

// C's isspace in the "C" locale.
constexpr bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }  // tab, line feed, VT, FF, CR

}  // namespace zelmor
