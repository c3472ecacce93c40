#include "source/conditions.hpp"

#include "driver/fatal.hpp"
#include "driver/diagnostics.hpp"
#include "driver/run.hpp"
#include "source/scanner.hpp"
#include "symbols/symbol_tree.hpp"

namespace tarnel {

void condition_if(Run& run, std::uint32_t count, const Operand* operands, bool undefined_test) {
    if (!check_operand_count(run, count, 1, 1)) return;
    std::int32_t value = 0;
    lookup_symbol(run, operands->text, run.condition_tree, &blank_position, value);
    if (undefined_test) value = ~value;
    ConditionStack& stack = run.conditions;
    if (stack.condition_top == ConditionStack::max_depth) fatal_error("Too many nested conditions");
    stack.entries[static_cast<std::size_t>(++stack.condition_top)] = value != 0 ? 0xFF : 0x00;
}

namespace {

// The top entry of the innermost open level, or none (after the warning) when no level is open.
std::uint8_t* innermost_level(Run& run, std::uint32_t count) {
    check_operand_count(run, count, 0, 0);
    ConditionStack& stack = run.conditions;
    if (stack.condition_top == 0) {
        report_warning(run, "No previous condition found");
        return nullptr;
    }
    return &stack.entries[static_cast<std::size_t>(stack.condition_top)];
}

}  // namespace

void condition_else(Run& run, std::uint32_t count) {
    if (std::uint8_t* top = innermost_level(run, count)) *top = static_cast<std::uint8_t>(~*top);
}

void condition_endif(Run& run, std::uint32_t count) {
    if (innermost_level(run, count) != nullptr) --run.conditions.condition_top;
}

}  // namespace tarnel
