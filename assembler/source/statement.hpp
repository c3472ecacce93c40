// The statements pass one queues for pass two, and their operands.
#pragma once

#include <cstdint>
#include <span>

#include "assembler/base/position.hpp"
#include "assembler/base/record_array.hpp"

namespace tarnel {

// A line's operand texts in order, from index 0; each is pooled and never empty.
using Operands = std::span<const char* const>;

struct Statement {
    SourcePosition position;          // its location is the statement's address
    std::uint16_t keyword = 0;        // row of the mnemonic table
    std::uint32_t first_operand = 0;  // index of its first operand in the queue's operand texts
    std::uint32_t operand_count = 0;  // as found, even when out of the keyword's range
};

// The statements in source order, and the operand texts of all of them, each statement's together.
struct StatementQueue {
    RecordArray<Statement> statements;
    RecordArray<const char*> operand_texts;
};

inline Operands operands_of(const StatementQueue& queue, const Statement& statement) {
    return Operands(queue.operand_texts).subspan(statement.first_operand, statement.operand_count);
}

}  // namespace tarnel
