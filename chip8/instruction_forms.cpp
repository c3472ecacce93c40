/*
 * Chooses which entry of instruction_forms an instruction word decodes as under a dialect, in two
 * passes over the table; operation_under returns that entry's operation, or none when no entry
 * qualifies.
 */
#include "chip8/instruction_forms.hpp"

#include <algorithm>

namespace chip8 {

const InstructionForm* form_under(std::uint16_t word, Dialect dialect) {
    // The highest fixed_bits is taken over every form that encodes the word, whatever its dialect.
    // Then the first in-dialect form reaching it wins, and otherwise the first in-dialect form in
    // table order.
    int most_fixed = 0;
    for (const InstructionForm& form : instruction_forms)
        if (encodes(form, word)) most_fixed = std::max(most_fixed, fixed_bits(form));
    const InstructionForm* other = nullptr;
    for (const InstructionForm& form : instruction_forms) {
        if (!encodes(form, word) || outside_dialect(form, word, dialect)) continue;
        if (fixed_bits(form) == most_fixed) return &form;
        if (other == nullptr) other = &form;
    }
    return other;
}

std::optional<Operation> operation_under(std::uint16_t word, Dialect dialect) {
    if (const InstructionForm* form = form_under(word, dialect)) return form->operation;
    return std::nullopt;
}

}  // namespace chip8
