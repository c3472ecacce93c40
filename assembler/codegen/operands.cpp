// Operand decoding for the encoders: registers, values and their fields, and dialect checks.
#include "codegen/operands.hpp"

#include "driver/diagnostics.hpp"
#include "driver/run.hpp"
#include "symbols/evaluator.hpp"
#include "symbols/symbol_tree.hpp"

namespace tarnel {
namespace {

struct DialectMessage {
    Option option;
    const char* message;
};

constexpr DialectMessage dialect_messages[] = {
    {Option::CHIP8, "Chip-8 spesific directive"},
    {Option::CHIP48, "Chip-48 spesific directive"},
    {Option::SCHIP10, "Super Chip-48 V1.0.. spesific directive"},
    {Option::SCHIP11, "Super Chip-48 V1.1.. spesific directive"},
};

}  // namespace

bool check_range(Run& run, std::int32_t value, std::int32_t low, std::int32_t high, const char* message) {
    if (value >= low && value <= high) return false;
    report_warning(run, message);
    return true;
}

RegisterLookup register_keyword_index(Run& run, const Operand& operand) {
    // The blank position records no reference: register keywords have no cross-references.
    std::int32_t row = 0;
    const bool found = lookup_symbol(run, operand.text, run.register_tree, &blank_position, row);
    return {found, static_cast<Register>(row)};
}

int decode_register_operand(Run& run, const Operand* operand) {
    if (operand == nullptr) return 0;
    const RegisterLookup lookup = register_keyword_index(run, *operand);
    if (!lookup.found) {
        report_warning(run, "No register recognized");
        return 0;
    }
    const int number = register_number(lookup.keyword);
    return check_range(run, number, 0, 15, illegal_register) ? 0 : number;
}

std::int32_t evaluate_operand(Run& run, const Operand& operand, const Statement& statement) {
    const Evaluation evaluation = evaluate_expression(run, operand.text, run.symbol_tree, statement.position);
    if (!evaluation.ok) report_warning(run, "Unable to evaluate parameter");
    return evaluation.value;
}

std::int32_t fit_field(Run& run, std::int32_t value, std::int32_t mask) {
    return check_range(run, value, 0, mask, "Parameter out of range") ? value & mask : value;
}

std::int32_t decode_value_operand(Run& run, const Operand* operand, const Statement& statement, std::int32_t mask) {
    if (operand == nullptr) return 0;
    return fit_field(run, evaluate_operand(run, *operand, statement), mask);
}

void check_dialect(Run& run, Option option) {
    if (option_on(run, option)) return;
    for (const DialectMessage& dialect : dialect_messages)
        if (dialect.option == option) report_warning(run, dialect.message);
}

}  // namespace tarnel
