// The number formatters of the listing and the target writer.
#pragma once

#include <cstdint>
#include <string>

namespace tarnel {

// Exactly width digits and a NUL: leading zeros, only the lowest digits, zeros for values <= 0.
char* format_number(char* buffer, std::int32_t value, std::uint16_t radix, std::uint16_t width);

// The decimal digits of value, without leading zeros, at the end of text.
void append_decimal(std::string& text, std::uint32_t value);

}  // namespace tarnel
