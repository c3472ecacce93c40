// The checksum an HP48 ASCII transfer ends with: a CRC over the object's nibbles in memory order
// (over whole bytes, low nibble first, it is CRC-16/KERMIT).
#pragma once

#include <cstdint>

namespace tarnel::dis {

constexpr std::uint16_t fold_nibble(std::uint16_t crc, unsigned nibble) {
    return static_cast<std::uint16_t>((crc >> 4) ^ (((crc ^ nibble) & 0xFu) * 0x1081u));
}

}  // namespace tarnel::dis
