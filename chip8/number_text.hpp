// Numbers as the generated source and the messages write them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace chip8 {

// "#" and the value's lowest `digits` hex digits in upper case, as tarnel reads them: #0A, #2F4.
inline std::string hex_text(std::uint32_t value, int digits) {
    static constexpr char digit_chars[] = "0123456789ABCDEF";
    std::string text = "#";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text += digit_chars[(value >> shift) & 0xFu];
    return text;
}

// A count and its unit: "3 bytes".
inline std::string count_text(std::size_t count, const char* unit) { return std::to_string(count) + " " + unit; }

}  // namespace chip8
