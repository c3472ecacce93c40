#include "assembler/codegen/add_jump_load.hpp"

#include "assembler/base/diagnostics.hpp"
#include "assembler/base/messages.hpp"
#include "assembler/codegen/operands.hpp"
#include "assembler/source/scanner.hpp"

namespace tarnel {
namespace {

// The shape that names a register keyword in a form, if any form can name it.
std::optional<Shape> keyword_shape(Register keyword) {
    for (const Shape shape : {Shape::V0, Shape::I, Shape::DT, Shape::ST, Shape::K, Shape::F, Shape::LF, Shape::HF,
                              Shape::B, Shape::R, Shape::I_INDIRECT})
        if (shape_register(shape) == keyword) return shape;
    return std::nullopt;
}

// A form "LD keyword, Vx" or "LD Vx, keyword" whose keyword is the given one, or none.
const KeywordForm* keyword_form(const KeywordRow& row, Register keyword, bool keyword_first) {
    const std::optional<Shape> shape = keyword_shape(keyword);
    if (!shape || shape == Shape::V0 || shape == Shape::I) return nullptr;
    return keyword_first ? find_form(row, *shape, Shape::vx) : find_form(row, Shape::vx, *shape);
}

std::uint16_t keyword_form_word(PassTwo& pass, const KeywordForm& form, int x) {
    if (check_register(pass, x, form.machine->highest_x)) x = 0;
    check_dialect(pass, form.machine->dialect);
    return compose_word(form.machine->word, x);
}

// The register keyword of the first operand; V0 when there is none or it names no register.
Register first_register_keyword(PassTwo& pass, Operands operands) {
    const char* first = operand_or_none(operands, 0);
    if (first == nullptr) return Register::V0;
    const RegisterLookup lookup = register_keyword_index(pass, first);
    if (lookup.found) return lookup.keyword;
    report_error(pass.diagnostics, messages::no_register);
    return Register::V0;
}

// V0 to VF as 0 to 15; any other keyword is an error and gives V0.
int general_register(PassTwo& pass, Register keyword) {
    const int number = register_number(keyword);
    return check_register(pass, number, 15) ? 0 : number;
}

}  // namespace

bool encode_add(PassTwo& pass, const Statement& statement, Operands operands, const KeywordRow& row, Bytes& bytes) {
    const Register first = first_register_keyword(pass, operands);
    if (first == Register::I) {
        const bool decoded = has_operands(pass.diagnostics, operands.size(), 2, 2);
        const int x = decode_register_operand(pass, operand_if(decoded, operands, 1));
        put_word(bytes, compose_word(find_form(row, Shape::I, Shape::vx)->machine->word, x));
        return true;
    }
    const int x = general_register(pass, first);
    // Without the second operand the form is unknown, so nothing is written or listed.
    if (!has_operands(pass.diagnostics, operands.size(), 2, 2)) return false;
    const char* second = operands[1];
    const RegisterLookup lookup = register_keyword_index(pass, second);
    if (lookup.found) {
        put_word(bytes, compose_word(find_form(row, Shape::vx, Shape::vy)->machine->word, x,
                                     general_register(pass, lookup.keyword)));
        return true;
    }
    const std::int32_t kk = decode_value_operand(pass, second, statement, 0xFF);
    put_word(bytes, compose_word(find_form(row, Shape::vx, Shape::byte)->machine->word, x, 0, kk));
    return true;
}

bool encode_jump(PassTwo& pass, const Statement& statement, Operands operands, const KeywordRow& row, Bytes& bytes) {
    if (!has_operands(pass.diagnostics, operands.size(), 1, 2)) return false;
    const char* first = operands[0];
    const RegisterLookup lookup = register_keyword_index(pass, first);
    if (lookup.found) {
        // JP V0, nnn: the register can only be V0, but any register keyword keeps the form.
        if (lookup.keyword != Register::V0) report_error(pass.diagnostics, messages::illegal_register);
        std::int32_t nnn = 0;
        if (operands.size() == 1)
            report_error(pass.diagnostics, messages::parameter_count);
        else
            nnn = evaluate_operand(pass, operands[1], statement);
        put_word(bytes, compose_word(find_form(row, Shape::V0, Shape::address)->machine->word, 0, 0,
                                     fit_field(pass, nnn, chip8::field::address)));
        return true;
    }
    const std::int32_t nnn = evaluate_operand(pass, first, statement);
    if (operands.size() == 2) report_error(pass.diagnostics, messages::parameter_count);
    put_word(bytes, compose_word(row.forms.front().machine->word, 0, 0, fit_field(pass, nnn, chip8::field::address)));
    return true;
}

bool encode_load(PassTwo& pass, const Statement& statement, Operands operands, const KeywordRow& row, Bytes& bytes) {
    const Register first = first_register_keyword(pass, operands);
    if (const KeywordForm* form = keyword_form(row, first, true)) {
        const bool decoded = has_operands(pass.diagnostics, operands.size(), 2, 2);
        const int x = decode_register_operand(pass, operand_if(decoded, operands, 1));
        put_word(bytes, keyword_form_word(pass, *form, x));
        return true;
    }
    if (first == Register::I) {
        const bool decoded = has_operands(pass.diagnostics, operands.size(), 2, 2);
        const std::int32_t nnn =
            decode_value_operand(pass, operand_if(decoded, operands, 1), statement, chip8::field::address);
        put_word(bytes, compose_word(find_form(row, Shape::I, Shape::address)->machine->word, 0, 0, nnn));
        return true;
    }
    // V0 to VF, and K, which is no destination: the first operand is Vx.
    const int x = general_register(pass, first);
    RegisterLookup second{true, Register::V0};  // a missing source counts as V0
    if (has_operands(pass.diagnostics, operands.size(), 2, 2)) second = register_keyword_index(pass, operands[1]);
    if (!second.found) {
        const std::int32_t kk = decode_value_operand(pass, operand_or_none(operands, 1), statement, 0xFF);
        put_word(bytes, compose_word(find_form(row, Shape::vx, Shape::byte)->machine->word, x, 0, kk));
        return true;
    }
    if (const KeywordForm* form = keyword_form(row, second.keyword, false)) {
        put_word(bytes, keyword_form_word(pass, *form, x));
        return true;
    }
    put_word(bytes, compose_word(find_form(row, Shape::vx, Shape::vy)->machine->word, x,
                                 general_register(pass, second.keyword)));
    return true;
}

}  // namespace tarnel
