// The option symbols: condition names whose values are the assembler's options.
#pragma once

#include <cstdint>

namespace tarnel {

struct Run;

// Slot numbers.
enum class Option : std::uint8_t {
    ALIGNON, CHIP8, CHIP48, SCHIP10, SCHIP11, USEDYES, USEDON, XREFYES, XREFON, HPHEAD, HPASC
};
inline constexpr int option_count = 11;

// The option's current value; 0 until its name is defined. Non-zero means on.
std::int32_t option_value(const Run& run, Option option);
bool option_on(const Run& run, Option option);
void set_option(Run& run, Option option, std::int32_t value);

// Defines the eleven names in the condition tree with their defaults and points the slots at them.
void define_option_symbols(Run& run);

}  // namespace tarnel
