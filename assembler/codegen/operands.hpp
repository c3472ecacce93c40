// Operand decoding, range checks with their substitutes, and the dialect checks of pass two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "assembler/base/messages.hpp"
#include "assembler/base/option_symbols.hpp"
#include "assembler/codegen/pass_two.hpp"
#include "assembler/source/statement.hpp"
#include "assembler/symbols/instruction_table.hpp"
#include "chip8/dialects.hpp"

namespace tarnel {

struct PassTwo;

struct RegisterLookup {
    bool found = false;
    Register keyword = Register::filler;
};

// V0 to VF as 0 to 15; any other keyword gives a number outside that range.
constexpr int register_number(Register keyword) { return static_cast<int>(keyword) - static_cast<int>(Register::V0); }

// The operand at index, or none when there are fewer.
inline const char* operand_or_none(Operands operands, std::size_t index) {
    return index < operands.size() ? operands[index] : nullptr;
}

// The operand at index when the encoder decodes it, otherwise none.
inline const char* operand_if(bool decoded, Operands operands, std::size_t index) {
    return decoded ? operand_or_none(operands, index) : nullptr;
}

// The error "Illegal register specified", answering true, when number lies outside 0..highest.
bool check_register(PassTwo& pass, int number, int highest);

// Silent: a failed lookup only means the operand is not a register keyword.
RegisterLookup register_keyword_index(PassTwo& pass, const char* operand);

// 0 to 15; none gives 0 silently, the failures are errors and give 0.
int decode_register_operand(PassTwo& pass, const char* operand);

// The operand's value at the statement's position; a failed evaluation is an error and hands on
// its value.
std::int32_t evaluate_operand(PassTwo& pass, const char* operand, const Statement& statement);

// The value itself when it lies in 0..mask; otherwise value AND mask, with a warning for a
// negative value the field can hold in two's complement and an error for any other.
std::int32_t fit_field(PassTwo& pass, std::int32_t value, std::int32_t mask);

// The value in 0..mask; none gives 0 silently, failures are reported as fit_field's and go on
// with the masked value.
std::int32_t decode_value_operand(PassTwo& pass, const char* operand, const Statement& statement, std::int32_t mask);

// Warns with the dialect's own message when the option of the form's instruction set is off; a form
// of every dialect's set (none) never warns.
void check_dialect(PassTwo& pass, std::optional<chip8::Dialect> instruction_set);

}  // namespace tarnel
