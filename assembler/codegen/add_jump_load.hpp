// ADD, JP and LD: the operands' register keywords choose among the row's forms.
#pragma once

#include "assembler/codegen/encoder_parts.hpp"

namespace tarnel {

bool encode_add(PassTwo& pass, const Statement& statement, Operands operands, const KeywordRow& row, Bytes& bytes);
bool encode_jump(PassTwo& pass, const Statement& statement, Operands operands, const KeywordRow& row, Bytes& bytes);
bool encode_load(PassTwo& pass, const Statement& statement, Operands operands, const KeywordRow& row, Bytes& bytes);

}  // namespace tarnel
