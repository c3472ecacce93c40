// The encoders of the instructions whose operands fix their form: the row's forms give the words.
#pragma once

#include "assembler/codegen/encoder_parts.hpp"

namespace tarnel {

// Appends the word of the row's first form unchanged, with the form's dialect check.
bool encode_fixed(PassTwo& pass, const Statement& statement, Operands operands, const KeywordRow& row, Bytes& bytes);
bool encode_value(PassTwo& pass, const Statement& statement, Operands operands, const KeywordRow& row, Bytes& bytes);
// Puts register x into the third hex digit of the first form's word.
bool encode_register(PassTwo& pass, const Statement& statement, Operands operands, const KeywordRow& row, Bytes& bytes);
bool encode_register_value(PassTwo& pass, const Statement& statement, Operands operands, const KeywordRow& row,
                           Bytes& bytes);
bool encode_register_pair(PassTwo& pass, const Statement& statement, Operands operands, const KeywordRow& row,
                          Bytes& bytes);
// The only encoder here that can return false, when the count is not two; the statement is then
// neither stored nor listed.
bool encode_skip_compare(PassTwo& pass, const Statement& statement, Operands operands, const KeywordRow& row,
                         Bytes& bytes);
// Vx, Vy and a four-bit height, with a dialect check only for height 0.
bool encode_draw(PassTwo& pass, const Statement& statement, Operands operands, const KeywordRow& row, Bytes& bytes);

}  // namespace tarnel
