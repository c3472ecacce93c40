// The program bytes for the addresses 0x200 to 0xFFF.
#pragma once

#include <array>
#include <cstdint>

#include "chip8/address_space.hpp"

namespace tarnel {

struct MemoryImage {
    std::array<std::uint8_t, chip8::memory_size - chip8::program_start> bytes{};

    // Pass one keeps every statement inside the image, so no bound check here.
    std::uint8_t& at(std::int32_t address) { return bytes[static_cast<std::size_t>(address - chip8::program_start)]; }
    std::uint8_t at(std::int32_t address) const {
        return bytes[static_cast<std::size_t>(address - chip8::program_start)];
    }
};

}  // namespace tarnel
