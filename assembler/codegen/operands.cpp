// Operand decoding for the encoders: registers, values and their fields, and dialect checks.
#include "assembler/codegen/operands.hpp"

#include "assembler/base/diagnostics.hpp"
#include "assembler/base/messages.hpp"
#include "assembler/symbols/evaluator.hpp"
#include "assembler/symbols/symbol_table.hpp"

namespace tarnel {
namespace {

// Pairs an option with the warning shown when a form needs that dialect and the option is off.
struct DialectMessage {
    Option option;
    const char* message;
};

constexpr DialectMessage dialect_messages[] = {
    {Option::CHIP8, messages::chip8_form},
    {Option::CHIP48, messages::chip48_form},
    {Option::SCHIP10, messages::schip10_form},
    {Option::SCHIP11, messages::schip11_form},
};

}  // namespace

// Answers true on failure, so a caller can write "if (check_register(...)) y = 0"; for example,
// number 16 with highest 15 is reported and answers true.
bool check_register(PassTwo& pass, int number, int highest) {
    if (number >= 0 && number <= highest) return false;
    report_error(pass.diagnostics, messages::illegal_register);
    return true;
}

RegisterLookup register_keyword_index(PassTwo& pass, const char* operand) {
    // The blank position records no reference: register keywords have no cross-references.
    std::int32_t row = 0;
    const bool found = lookup_symbol(pass.pool, pass.symbols.registers, operand, &blank_position, row);
    // Callers must test found before using keyword.
    return {found, static_cast<Register>(row)};
}

// A null operand, one the caller chose not to decode, gives 0 with no report, so a missing operand
// is reported only by the count check.
int decode_register_operand(PassTwo& pass, const char* operand) {
    if (operand == nullptr) return 0;
    const RegisterLookup lookup = register_keyword_index(pass, operand);
    if (!lookup.found) {
        report_error(pass.diagnostics, messages::no_register);
        return 0;
    }
    const int number = register_number(lookup.keyword);
    // A register keyword other than V0 to VF gives a number outside 0..15 and is reported as
    // illegal.
    return check_register(pass, number, 15) ? 0 : number;
}

std::int32_t evaluate_operand(PassTwo& pass, const char* operand, const Statement& statement) {
    const Evaluation evaluation = evaluate_expression(pass.pool, pass.symbols.symbols, operand, statement.position);
    if (!evaluation.ok) report_error(pass.diagnostics, messages::unable_to_evaluate);
    return evaluation.value;
}

// Example with mask 0xFF: 200 is kept; -1 is within -128 and gives a warning and 0xFF; -200 is
// below -128, so it is an error and gives 0x38; 300 is an error and gives 0x2C.
std::int32_t fit_field(PassTwo& pass, std::int32_t value, std::int32_t mask) {
    if (value >= 0 && value <= mask) return value;
    // A negative value down to minus half the field's range is taken as written in two's
    // complement (ADD V0, -1); anything further out cannot be what was meant.
    const bool twos_complement = value < 0 && value >= -((mask + 1) / 2);
    report_diagnostic(pass.diagnostics, twos_complement ? Severity::warning : Severity::error, messages::out_of_range);
    return value & mask;
}

std::int32_t decode_value_operand(PassTwo& pass, const char* operand, const Statement& statement, std::int32_t mask) {
    if (operand == nullptr) return 0;
    return fit_field(pass, evaluate_operand(pass, operand, statement), mask);
}

// A form with no dialect passes silently; otherwise the dialect's option decides, and only options
// listed in dialect_messages produce a warning.
void check_dialect(PassTwo& pass, std::optional<chip8::Dialect> instruction_set) {
    if (!instruction_set) return;
    const Option option = dialect_option(*instruction_set);
    if (pass.symbols.options.on(option)) return;
    for (const DialectMessage& dialect : dialect_messages)
        if (dialect.option == option) report_warning(pass.diagnostics, dialect.message);
}

}  // namespace tarnel
