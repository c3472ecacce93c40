// Pass two's encoders: each turns a statement into the bytes it produces, as its keyword's row in
// the instruction table says. They store nothing and list nothing; pass two does both.
#pragma once

#include <cstdint>
#include <vector>

#include "assembler/codegen/pass_two.hpp"
#include "assembler/source/statement.hpp"

namespace tarnel {

using Bytes = std::vector<std::uint8_t>;

// Appends the statement's bytes. False when it produces none, because its form cannot be told (SE
// and SNE with one operand, ADD Vx alone, JP alone) or its keyword has no encoder. Every problem is
// a warning, and the bytes are completed with substitutes.
bool encode_statement(PassTwo& pass, const Statement& statement, Operands operands, Bytes& bytes);

}  // namespace tarnel
