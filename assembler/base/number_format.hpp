// The fixed-width number formatter of the listing and the target writer.
#pragma once

#include <cstdint>

namespace tarnel {

// Exactly width digits and a NUL: leading zeros, only the lowest digits, zeros for values <= 0.
char* format_number(char* buffer, std::int32_t value, std::uint16_t radix, std::uint16_t width);

}  // namespace tarnel
