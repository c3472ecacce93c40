// An instruction word as the generated source writes it: its keyword and operands.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "assembler/symbols/instruction_table.hpp"
#include "chip8/dialects.hpp"

namespace tarnel::dis {

// The operands of the word in the form, an address named by address_name (SYS's as a number:
// machine code is no part of the program).
std::string operands_text(const DecodedForm& decoded, std::uint16_t word,
                          const std::function<std::string(std::uint32_t)>& address_name);

// "LD VA, #05": the word in the form it is written in under the dialect, addresses as numbers;
// none when the dialect has no form for it.
std::optional<std::string> instruction_text(std::uint16_t word, chip8::Dialect dialect);

}  // namespace tarnel::dis
