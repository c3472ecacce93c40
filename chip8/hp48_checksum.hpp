// The checksum an HP48 ASCII transfer ends with: a CRC over the object's nibbles in memory order
// (over whole bytes, low nibble first, it is CRC-16/KERMIT).
#pragma once

#include <cstdint>
#include <span>

namespace chip8 {

constexpr std::uint16_t fold_nibble(std::uint16_t crc, unsigned nibble) {
    return static_cast<std::uint16_t>((crc >> 4) ^ (((crc ^ nibble) & 0xFu) * 0x1081u));
}

constexpr std::uint16_t hp48_checksum(std::span<const std::uint8_t> nibbles) {
    std::uint16_t crc = 0;
    for (const std::uint8_t nibble : nibbles) crc = fold_nibble(crc, nibble);
    return crc;
}

}  // namespace chip8
