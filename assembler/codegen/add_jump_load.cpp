// ADD, JP and LD: the operands' register keywords choose among the instruction forms.
#include <optional>
#include <span>

#include "codegen/encoders.hpp"
#include "codegen/operands.hpp"
#include "driver/diagnostics.hpp"
#include "source/scanner.hpp"
#include "symbols/keyword_tables.hpp"

namespace tarnel {
namespace {

// A form "LD keyword, Vx" or "LD Vx, keyword": the word Fx.. with its limits on x and its dialect.
struct KeywordForm {
    std::int32_t keyword;
    std::uint16_t base;
    std::int32_t highest_register = 15;
    std::optional<Option> dialect = std::nullopt;
};

constexpr KeywordForm load_destination_forms[] = {
    {REG_B, 0xF033},
    {REG_DT, 0xF015},
    {REG_F, 0xF029, 15, Option::CHIP48},
    {REG_HF, 0xF030, 15, Option::SCHIP10},
    {REG_LF, 0xF029, 15, Option::SCHIP10},
    {REG_R, 0xF075, 7, Option::SCHIP10},
    {REG_ST, 0xF018},
    {REG_I_INDIRECT, 0xF055},
};

constexpr KeywordForm load_source_forms[] = {
    {REG_DT, 0xF007},
    {REG_K, 0xF00A},
    {REG_R, 0xF085, 7, Option::SCHIP10},
    {REG_I_INDIRECT, 0xF065},
};

const KeywordForm* find_form(std::span<const KeywordForm> forms, std::int32_t keyword) {
    for (const KeywordForm& form : forms)
        if (form.keyword == keyword) return &form;
    return nullptr;
}

std::uint16_t keyword_form_word(Run& run, const KeywordForm& form, int x) {
    if (check_range(run, x, 0, form.highest_register, illegal_register)) x = 0;
    if (form.dialect) check_dialect(run, *form.dialect);
    return compose_word(form.base, x);
}

// The register keyword of the first operand; V0 when there is none or it names no register.
std::int32_t first_register_keyword(Run& run, const Statement& statement) {
    const Operand* first = operand_at(statement, 1);
    if (first == nullptr) return REG_V0;
    const RegisterLookup lookup = register_keyword_index(run, *first);
    if (lookup.found) return lookup.index;
    report_warning(run, "No register recognized");
    return REG_V0;
}

// V0 to VF as 0 to 15; any other keyword warns and gives V0.
int general_register(Run& run, std::int32_t keyword) {
    const std::int32_t number = keyword - REG_V0;
    return check_range(run, number, 0, 15, illegal_register) ? 0 : number;
}

}  // namespace

void encode_add(Run& run, const Statement& statement) {
    const std::int32_t first = first_register_keyword(run, statement);
    if (first == REG_I) {
        const bool decoded = check_operand_count(run, statement.operand_count, 2, 2);
        const int x = decode_register_operand(run, operand_if(decoded, statement, 2));
        write_word(run, statement, compose_word(0xF01E, x));
        return;
    }
    const int x = general_register(run, first);
    // Without the second operand the form is unknown, so nothing is written or listed.
    if (!check_operand_count(run, statement.operand_count, 2, 2)) return;
    const Operand& second = *operand_at(statement, 2);
    const RegisterLookup lookup = register_keyword_index(run, second);
    if (lookup.found) {
        write_word(run, statement, compose_word(0x8004, x, general_register(run, lookup.index)));
        return;
    }
    const std::int32_t kk = decode_value_operand(run, &second, statement, 0xFF);
    write_word(run, statement, compose_word(0x7000, x, 0, kk));
}

void encode_jump(Run& run, const Statement& statement) {
    if (!check_operand_count(run, statement.operand_count, 1, 2)) return;
    const Operand& first = *operand_at(statement, 1);
    const RegisterLookup lookup = register_keyword_index(run, first);
    if (lookup.found) {
        // JP V0, nnn: the register can only be V0, but any register keyword keeps the form.
        if (lookup.index != REG_V0) report_warning(run, illegal_register);
        std::int32_t nnn = 0;
        if (statement.operand_count == 1)
            report_warning(run, "Incorrect number of parameters");
        else
            nnn = evaluate_operand(run, *operand_at(statement, 2), statement);
        write_word(run, statement, compose_word(0xB000, 0, 0, fit_field(run, nnn, 0xFFF)));
        return;
    }
    const std::int32_t nnn = evaluate_operand(run, first, statement);
    if (statement.operand_count == 2) report_warning(run, "Incorrect number of parameters");
    write_word(run, statement, compose_word(0x1000, 0, 0, fit_field(run, nnn, 0xFFF)));
}

void encode_load(Run& run, const Statement& statement) {
    const std::int32_t first = first_register_keyword(run, statement);
    if (const KeywordForm* form = find_form(load_destination_forms, first)) {
        const bool decoded = check_operand_count(run, statement.operand_count, 2, 2);
        const int x = decode_register_operand(run, operand_if(decoded, statement, 2));
        write_word(run, statement, keyword_form_word(run, *form, x));
        return;
    }
    if (first == REG_I) {
        const bool decoded = check_operand_count(run, statement.operand_count, 2, 2);
        const std::int32_t nnn = decode_value_operand(run, operand_if(decoded, statement, 2), statement, 0xFFF);
        write_word(run, statement, compose_word(0xA000, 0, 0, nnn));
        return;
    }
    // V0 to VF, and K, which is no destination: the first operand is Vx.
    const int x = general_register(run, first);
    RegisterLookup second{true, REG_V0};  // a missing source counts as V0
    if (check_operand_count(run, statement.operand_count, 2, 2))
        second = register_keyword_index(run, *operand_at(statement, 2));
    if (!second.found) {
        const std::int32_t kk = decode_value_operand(run, operand_at(statement, 2), statement, 0xFF);
        write_word(run, statement, compose_word(0x6000, x, 0, kk));
    } else if (const KeywordForm* form = find_form(load_source_forms, second.index)) {
        write_word(run, statement, keyword_form_word(run, *form, x));
    } else {
        write_word(run, statement, compose_word(0x8000, x, general_register(run, second.index)));
    }
}

}  // namespace tarnel
