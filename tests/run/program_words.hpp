// Programs for the machine's tests written as instruction words, as one reads them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tarnel::run {

// The words' bytes, high byte first, as they lie in memory.
inline std::vector<std::uint8_t> bytes_of(std::initializer_list<std::uint16_t> words) {
    std::vector<std::uint8_t> bytes;
    for (const std::uint16_t word : words) {
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
        bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    }
    return bytes;
}

}  // namespace tarnel::run
