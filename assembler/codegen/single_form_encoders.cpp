/*
 * Encodes the instruction kinds whose form the keyword fixes, plus SE and SNE, which choose
 * between two forms by whether the second operand is a register keyword. Each encoder checks the
 * operand count with has_operands, decodes registers and values with 0 for anything missing or
 * failed, composes the word and appends it high byte first. Some operands are decoded only when
 * the count check passes, so a statement with a wrong count still yields a full word built from
 * substitutes. Only encode_skip_compare can return false.
 */
#include "assembler/codegen/single_form_encoders.hpp"

#include "assembler/codegen/operands.hpp"
#include "assembler/source/scanner.hpp"

namespace tarnel {

bool encode_fixed(PassTwo& pass, const Statement&, Operands operands, const KeywordRow& row, Bytes& bytes) {
    const KeywordForm& form = row.forms.front();
    // The count check's result is not needed here, because a fixed word takes no operands; surplus
    // operands are only reported.
    has_operands(pass.diagnostics, operands.size(), 0, 0);
    check_dialect(pass, form.machine->dialect);
    put_word(bytes, form.machine->word);
    return true;
}

bool encode_value(PassTwo& pass, const Statement& statement, Operands operands, const KeywordRow& row, Bytes& bytes) {
    const KeywordForm& form = row.forms.front();
    const bool decoded = has_operands(pass.diagnostics, operands.size(), 1, 1);
    const std::int32_t value =
        decode_value_operand(pass, operand_if(decoded, operands, 0), statement, shape_field(form.operands[0]));
    check_dialect(pass, form.machine->dialect);
    put_word(bytes, compose_word(form.machine->word, 0, 0, value));
    return true;
}

bool encode_register(PassTwo& pass, const Statement&, Operands operands, const KeywordRow& row, Bytes& bytes) {
    const bool decoded = has_operands(pass.diagnostics, operands.size(), 1, 1);
    const int x = decode_register_operand(pass, operand_if(decoded, operands, 0));
    put_word(bytes, compose_word(row.forms.front().machine->word, x));
    return true;
}

bool encode_register_value(PassTwo& pass, const Statement& statement, Operands operands, const KeywordRow& row,
                           Bytes& bytes) {
    // The register is decoded before the count check, so a statement with only a register still
    // encodes that register, with kk 0.
    const int x = decode_register_operand(pass, operand_or_none(operands, 0));
    const bool decoded = has_operands(pass.diagnostics, operands.size(), 2, 2);
    const std::int32_t kk = decode_value_operand(pass, operand_if(decoded, operands, 1), statement, 0xFF);
    put_word(bytes, compose_word(row.forms.front().machine->word, x, 0, kk));
    return true;
}

bool encode_register_pair(PassTwo& pass, const Statement&, Operands operands, const KeywordRow& row, Bytes& bytes) {
    const KeywordForm& form = row.forms.front();
    // Below the minimum not even the first register is decoded: AND V1 encodes V0.
    const bool decoded = has_operands(pass.diagnostics, operands.size(), form.last_operand_optional ? 1 : 2, 2);
    const int x = decode_register_operand(pass, operand_if(decoded, operands, 0));
    // With last_operand_optional and a single operand, the second place is null and y encodes as
    // 0.
    const int y = decode_register_operand(pass, operand_or_none(operands, 1));
    put_word(bytes, compose_word(form.machine->word, x, y));
    return true;
}

bool encode_skip_compare(PassTwo& pass, const Statement& statement, Operands operands, const KeywordRow& row,
                         Bytes& bytes) {
    const int x = decode_register_operand(pass, operand_or_none(operands, 0));
    // Without a comparand the form is unknown, so nothing is written or listed.
    if (!has_operands(pass.diagnostics, operands.size(), 2, 2)) return false;
    const char* second = operands[1];
    // Example: "SE V1, V2" takes the (vx, vy) form with y = 2; "SE V1, 7" finds no register
    // keyword and takes the (vx, byte) form with kk = 7.
    const RegisterLookup lookup = register_keyword_index(pass, second);
    if (lookup.found) {
        int y = register_number(lookup.keyword);
        // An illegal register is reported and replaced by 0, as decode_register_operand does.
        if (check_register(pass, y, 15)) y = 0;
        put_word(bytes, compose_word(find_form(row, Shape::vx, Shape::vy)->machine->word, x, y));
        return true;
    }
    const std::int32_t kk = decode_value_operand(pass, second, statement, 0xFF);
    put_word(bytes, compose_word(find_form(row, Shape::vx, Shape::byte)->machine->word, x, 0, kk));
    return true;
}

bool encode_draw(PassTwo& pass, const Statement& statement, Operands operands, const KeywordRow& row, Bytes& bytes) {
    const KeywordForm& form = row.forms.front();
    const int x = decode_register_operand(pass, operand_or_none(operands, 0));
    const int y = decode_register_operand(pass, operand_or_none(operands, 1));
    const bool decoded = has_operands(pass.diagnostics, operands.size(), 3, 3);
    const std::int32_t n = decode_value_operand(pass, operand_if(decoded, operands, 2), statement, 0xF);
    // n is also 0 when the height is missing, or when it is 16, which fit_field reports and masks
    // to 0, so those statements get the zero-height dialect check too.
    if (n == 0) check_dialect(pass, form.machine->zero_height_dialect);
    put_word(bytes, compose_word(form.machine->word, x, y, n));
    return true;
}

}  // namespace tarnel
