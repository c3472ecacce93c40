// The encoder of each kind of the instruction table, and what they share; used by encode_statement.
#pragma once

#include <cstdint>

#include "codegen/encoders.hpp"
#include "symbols/instruction_table.hpp"

namespace tarnel {

using Encoder = bool (*)(PassTwo& pass, const Statement& statement, const KeywordRow& row, Bytes& bytes);

bool encode_fixed(PassTwo& pass, const Statement& statement, const KeywordRow& row, Bytes& bytes);
bool encode_value(PassTwo& pass, const Statement& statement, const KeywordRow& row, Bytes& bytes);
bool encode_register(PassTwo& pass, const Statement& statement, const KeywordRow& row, Bytes& bytes);
bool encode_register_value(PassTwo& pass, const Statement& statement, const KeywordRow& row, Bytes& bytes);
bool encode_register_pair(PassTwo& pass, const Statement& statement, const KeywordRow& row, Bytes& bytes);
bool encode_skip_compare(PassTwo& pass, const Statement& statement, const KeywordRow& row, Bytes& bytes);
bool encode_draw(PassTwo& pass, const Statement& statement, const KeywordRow& row, Bytes& bytes);
bool encode_add(PassTwo& pass, const Statement& statement, const KeywordRow& row, Bytes& bytes);
bool encode_jump(PassTwo& pass, const Statement& statement, const KeywordRow& row, Bytes& bytes);
bool encode_load(PassTwo& pass, const Statement& statement, const KeywordRow& row, Bytes& bytes);
bool encode_string(PassTwo& pass, const Statement& statement, const KeywordRow& row, Bytes& bytes);
bool encode_bytes(PassTwo& pass, const Statement& statement, const KeywordRow& row, Bytes& bytes);
bool encode_words(PassTwo& pass, const Statement& statement, const KeywordRow& row, Bytes& bytes);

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
const KeywordForm* find_form(const KeywordRow& row, Shape first, Shape second);

}  // namespace tarnel
