/*
 * Finds a statement's operand by its place, counted from 1, along the chain of next links.
 */
#include "assembler/source/statement.hpp"

namespace tarnel {

const Operand* operand_at(const Statement& statement, unsigned index) {
    const Operand* operand = statement.operands;
    // Index 3 takes two steps from the head; an index past the chain's end stops at null.
    for (unsigned i = 1; operand != nullptr && i < index; ++i) operand = operand->next;
    // Index 0 names no operand, although the loop would leave it at the head.
    return index == 0 ? nullptr : operand;
}

}  // namespace tarnel
