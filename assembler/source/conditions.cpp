/*
 * Runs IFDEF/IFUND, ELSE and ENDIF on pass one's ConditionStack. An IF pushes an entry, ELSE flips
 * the top entry and ENDIF pops it. Entry 0 is the base level and is never popped.
 */
#include "assembler/source/conditions.hpp"

#include "assembler/base/fatal.hpp"
#include "assembler/source/pass_one.hpp"
#include "assembler/source/scanner.hpp"
#include "assembler/symbols/symbol_table.hpp"

namespace tarnel {

void condition_if(PassOne& pass, Operands operands, bool undefined_test) {
    if (!has_operands(pass.diagnostics, operands.size(), 1, 1)) return;
    std::int32_t value = 0;
    lookup_symbol(pass.pool, pass.symbols.conditions, operands[0], &blank_position, value);
    // The complement turns 0 into -1 and -1 into 0. Any other non-zero value stays non-zero (5
    // becomes -6), so IFUND on a name whose value is 5 still assembles.
    if (undefined_test) value = ~value;
    ConditionStack& stack = pass.conditions;
    // The check comes before the increment, so the index stays within 0..32 of the 33 entries.
    if (stack.condition_top == ConditionStack::max_depth) fatal_error(messages::too_many_conditions);
    stack.entries[static_cast<std::size_t>(++stack.condition_top)] = value != 0 ? 0xFF : 0x00;
}

namespace {

// The top entry of the innermost open level, or none (after the warning) when no level is open.
std::uint8_t* innermost_level(PassOne& pass, std::size_t count) {
    // A wrong operand count is only reported; the directive still acts.
    has_operands(pass.diagnostics, count, 0, 0);
    ConditionStack& stack = pass.conditions;
    if (stack.condition_top == 0) {
        report_error(pass.diagnostics, messages::no_previous_condition);
        return nullptr;
    }
    return &stack.entries[static_cast<std::size_t>(stack.condition_top)];
}

}  // namespace

void condition_else(PassOne& pass, std::size_t count) {
    // Complementing swaps 0xFF and 0x00, the only two values an entry takes.
    if (std::uint8_t* top = innermost_level(pass, count)) *top = static_cast<std::uint8_t>(~*top);
}

void condition_endif(PassOne& pass, std::size_t count) {
    if (innermost_level(pass, count) != nullptr) --pass.conditions.condition_top;
}

}  // namespace tarnel
