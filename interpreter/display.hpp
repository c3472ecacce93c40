// The screen: 128 x 64 pixels, the Super Chip's extended mode. Low resolution draws each of its
// 64 x 32 pixels as a 2 x 2 square, as the HP48 interpreters did, so that a low-resolution
// scroll can move by half a pixel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarnel::run {

inline constexpr int display_width = 128;
inline constexpr int display_height = 64;

using Pixels = std::array<std::uint8_t, std::size_t{display_width} * display_height>;  // 1 lit, 0 dark

}  // namespace tarnel::run
