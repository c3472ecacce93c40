// The number formatters of the listing and the target writer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarnel {

// Exactly width digits and a NUL: leading zeros, only the lowest digits, zeros for values <= 0.
char* format_number(char* buffer, std::int32_t value, std::uint16_t radix, std::uint16_t width);

// The decimal digits of value, without leading zeros: a view into room.
using DecimalRoom = std::array<char, 10>;
std::string_view decimal_digits(DecimalRoom& room, std::uint32_t value);

// The same at the end of text.
void append_decimal(std::string& text, std::uint32_t value);

}  // namespace tarnel
