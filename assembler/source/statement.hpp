// Operand lists and the queued statements that pass two encodes.
#pragma once

#include <cstdint>

#include "assembler/base/position.hpp"

namespace tarnel {

struct Operand {
    const char* text = "";  // never empty
    Operand* next = nullptr;
};

struct Statement {
    SourcePosition position;          // its location is the statement's address
    std::uint16_t keyword = 0;        // row of the mnemonic table
    std::uint32_t operand_count = 0;  // as found, even when out of the keyword's range
    const Operand* operands = nullptr;
    Statement* next = nullptr;
};

// The operand at 1-based index, or none when the list is shorter.
const Operand* operand_at(const Statement& statement, unsigned index);

}  // namespace tarnel
