// An instruction word read back through the assembler's instruction table: the forms that encode
// it, the one the source writes it in under a dialect, and the dialect that suits a program.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "assembler/symbols/instruction_table.hpp"
#include "chip8/dialects.hpp"

namespace tarnel::dis {

// Every form that encodes the word, in table order, its own forms first: those with the most
// fixed bits (CLS is 00E0's own form, SYS #0E0 only encodes it too).
struct WordForms {
    std::array<DecodedForm, 4> forms{};
    std::uint8_t count = 0;  // every form of the word, even those beyond the array (a test keeps it within)
    std::uint8_t own = 0;
};
WordForms forms_of_word(std::uint16_t word);

// The form the word is written in under the dialect: its first own form that draws no warning
// there, else its first form that draws none (SYS #0FD under CHIP-8); none when each one warns.
std::optional<DecodedForm> form_under(const WordForms& forms, std::uint16_t word, chip8::Dialect dialect);

// Whether one of the word's own forms draws no warning under the dialect.
bool keeps_own_form(const WordForms& forms, std::uint16_t word, chip8::Dialect dialect);

// The first dialect under which every instruction word keeps one of its own forms; when none
// does, the first under which the most do. Words that no form encodes count under none.
chip8::Dialect choose_dialect(std::span<const std::uint16_t> words);

}  // namespace tarnel::dis
