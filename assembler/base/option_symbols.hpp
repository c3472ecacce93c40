// The option symbols: condition names whose values are the assembler's options. Every part of the
// run reads an option through its slot, which refers to the value of that name's symbol.
#pragma once

#include <array>
#include <cstdint>

#include "chip8/dialects.hpp"

namespace tarnel {

// clang-format off
enum class Option : std::uint8_t {
    ALIGNON, CHIP8, CHIP48, SCHIP10, SCHIP11, USEDYES, USEDON, XREFYES, XREFON, HPHEAD, HPASC
};
// clang-format on
inline constexpr int option_count = 11;

// The option that turns on a dialect's instruction set: CHIP8 to SCHIP11 in the dialects' order.
constexpr Option dialect_option(chip8::Dialect dialect) {
    return static_cast<Option>(static_cast<int>(Option::CHIP8) + static_cast<int>(dialect));
}
static_assert(dialect_option(chip8::Dialect::schip11) == Option::SCHIP11, "the dialect options are in order");

struct OptionSymbols {
    std::array<std::int32_t*, option_count> slots{};  // none until the names are defined

    // The option's current value; 0 until its name is defined. Non-zero means on.
    std::int32_t value(Option option) const {
        const std::int32_t* slot = slots[static_cast<std::size_t>(option)];
        return slot != nullptr ? *slot : 0;
    }
    bool on(Option option) const { return value(option) != 0; }
    void set(Option option, std::int32_t value) {
        if (std::int32_t* slot = slots[static_cast<std::size_t>(option)]) *slot = value;
    }
};

}  // namespace tarnel
