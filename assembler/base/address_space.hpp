// The CHIP-8 addresses a program may occupy.
#pragma once

#include <cstdint>

namespace tarnel {

inline constexpr std::int32_t program_start = 0x200;
inline constexpr std::int32_t program_limit = 0x1000;  // one past the last address

}  // namespace tarnel
