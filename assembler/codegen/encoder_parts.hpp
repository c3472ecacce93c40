// What the encoders of every kind share: their signature, the making of a word and the choice of
// a keyword's form.
#pragma once

#include <cstdint>

#include "assembler/codegen/encoders.hpp"
#include "assembler/symbols/instruction_table.hpp"

namespace tarnel {

using Encoder = bool (*)(PassTwo& pass, const Statement& statement, Operands operands, const KeywordRow& row,
                         Bytes& bytes);

// An instruction word: the form's word OR register x in the third hex digit OR register y in the
// second OR the low field.
constexpr std::uint16_t compose_word(std::uint16_t word, int x, int y = 0, std::int32_t low = 0) {
    return static_cast<std::uint16_t>(word | x << 8 | y << 4 | low);
}

// Appends an instruction word, high byte first.
inline void put_word(Bytes& bytes, std::uint16_t word) {
    bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
}

// The first form of the row whose first two operand places have these shapes, or none.
inline const KeywordForm* find_form(const KeywordRow& row, Shape first, Shape second) {
    for (const KeywordForm& form : row.forms)
        if (form.operands[0] == first && form.operands[1] == second) return &form;
    return nullptr;
}

}  // namespace tarnel
