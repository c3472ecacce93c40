// DA, DB and DW: exactly the bytes that pass one reserved for them.
#pragma once

#include "assembler/codegen/encoder_parts.hpp"

namespace tarnel {

bool encode_string(PassTwo& pass, const Statement& statement, Operands operands, const KeywordRow& row, Bytes& bytes);
bool encode_bytes(PassTwo& pass, const Statement& statement, Operands operands, const KeywordRow& row, Bytes& bytes);
bool encode_words(PassTwo& pass, const Statement& statement, Operands operands, const KeywordRow& row, Bytes& bytes);

}  // namespace tarnel
