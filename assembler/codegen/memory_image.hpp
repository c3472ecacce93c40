// The program bytes for the addresses 0x200 to 0xFFF.
#pragma once

#include <array>
#include <cstdint>

namespace tarnel {

inline constexpr std::int32_t program_start = 0x200;
inline constexpr std::int32_t program_limit = 0x1000;

struct MemoryImage {
    std::array<std::uint8_t, program_limit - program_start> bytes{};

    // Pass one keeps every statement inside the image, so no bound check here.
    std::uint8_t& at(std::int32_t address) { return bytes[static_cast<std::size_t>(address - program_start)]; }
    std::uint8_t at(std::int32_t address) const { return bytes[static_cast<std::size_t>(address - program_start)]; }
};

}  // namespace tarnel
