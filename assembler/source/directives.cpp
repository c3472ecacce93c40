#include "source/directives.hpp"

#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "driver/checked_output.hpp"
#include "driver/diagnostics.hpp"
#include "driver/fatal.hpp"
#include "driver/files.hpp"
#include "driver/run.hpp"
#include "source/conditions.hpp"
#include "source/include_lookup.hpp"
#include "source/reader.hpp"
#include "source/scanner.hpp"
#include "symbols/spot_evaluation.hpp"
#include "symbols/instruction_table.hpp"
#include "symbols/symbol_tree.hpp"

namespace tarnel {
namespace {

constexpr int max_include_depth = 64;
constexpr std::uint16_t expression_room = 128;
constexpr std::uint16_t include_name_room = 256;

using Action = void (*)(Run&, const KeywordRow&, std::uint32_t, const Operand*);

std::int32_t& location_counter(Run& run) { return run.current_position.location; }

void advance_location(Run& run, std::int32_t size) {
    location_counter(run) =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(location_counter(run)) + static_cast<std::uint32_t>(size));
}

void internal_mismatch(Run& run, const KeywordRow&, std::uint32_t, const Operand*) {
    report_warning(run, "Internal data structure mismatch");
}

void attach_expression(Run& run, const KeywordRow&, std::uint32_t count, const Operand* operands) {
    Symbol* symbol = run.last_defined_symbol;
    if (symbol == nullptr) {
        report_warning(run, "No symbol name specified");
        return;
    }
    if (!check_operand_count(run, count, 1, 1)) return;
    // Resolution evaluates the text once every name of the source is known.
    symbol->pending_text = pool_copy_string(run.pool, expression_room, operands->text);
}

void align(Run& run, const KeywordRow&, std::uint32_t count, const Operand* operands) {
    if (!check_operand_count(run, count, 1, 1)) return;
    if (!set_switch(run, operands->text, Option::ALIGNON, Option::ALIGNON)) report_warning(run, "Option not recognized");
}

void set_condition(Run& run, std::uint32_t count, const Operand* operands, std::int32_t value) {
    if (!check_operand_count(run, count, 1, 1)) return;
    define_symbol(run, operands->text, value, run.condition_tree, &blank_position);
}
void define_condition(Run& run, const KeywordRow&, std::uint32_t count, const Operand* operands) {
    set_condition(run, count, operands, -1);
}
void undefine_condition(Run& run, const KeywordRow&, std::uint32_t count, const Operand* operands) {
    set_condition(run, count, operands, 0);
}

// Evaluation of a DS or ORG operand, warning when it fails.
Evaluation evaluate_address(Run& run, const Operand* operands) {
    const Evaluation result = evaluate_on_the_spot(run, operands->text, run.symbol_tree, run.current_position);
    if (!result.ok) report_warning(run, "Unable to evaluate parameter");
    return result;
}

void reserve_space(Run& run, const KeywordRow&, std::uint32_t count, const Operand* operands) {
    if (!check_operand_count(run, count, 1, 1)) return;
    advance_location(run, evaluate_address(run, operands).value);
}

void set_origin(Run& run, const KeywordRow&, std::uint32_t count, const Operand* operands) {
    if (!check_operand_count(run, count, 1, 1)) return;
    const Evaluation result = evaluate_address(run, operands);
    if (result.ok) location_counter(run) = result.value;
}

void end(Run& run, const KeywordRow&, std::uint32_t count, const Operand*) { check_operand_count(run, count, 0, 0); }

void include(Run& run, const KeywordRow&, std::uint32_t count, const Operand* operands) {
    if (!check_operand_count(run, count, 1, 1)) return;
    if (run.include_depth == max_include_depth) fatal_error("Too many nested include files");

    std::string lower_case(operands->text);
    for (char& c : lower_case)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const char* name = pool_copy_string(run.pool, include_name_room, lower_case);
    IncludeFile included = find_include_file(name, run.source_path);
    if (!included.file) fatal_file_error(no_source_file, name, included.reason);
    check_not_an_output(run, included.file.get());

    std::FILE* including_file = std::exchange(run.source_file, included.file.get());
    OwnedFile including_owner = std::exchange(run.source_owner, std::move(included.file));
    std::string including_path = std::exchange(run.source_path, std::move(included.path));
    const SourcePosition including_position = run.current_position;

    ++run.include_depth;
    const std::int32_t included_end = read_source_file(run, name);
    --run.include_depth;

    run.source_file = including_file;
    run.source_owner = std::move(including_owner);
    run.source_path = std::move(including_path);
    run.current_position = including_position;
    // The lines after the INCLUDE follow the included code instead of overwriting it.
    location_counter(run) = included_end;

    checked_print(run.streams.console, "Reading: %s\n\n", run.current_position.file_name);
    checked_print(run.list_file, "Reading: %s\n\n", run.current_position.file_name);
}

void option(Run& run, const KeywordRow&, std::uint32_t count, const Operand* operands) {
    if (!check_operand_count(run, count, 1, 1)) return;
    if (!select_option(run, operands->text)) report_warning(run, "Option not recognized");
}

void used(Run& run, const KeywordRow&, std::uint32_t count, const Operand* operands) {
    if (!check_operand_count(run, count, 1, 32)) return;
    if (set_switch(run, operands->text, Option::USEDYES, Option::USEDON)) {
        if (count > 1) report_warning(run, "Incorrect number of parameters");
        return;
    }
    const SourcePosition* where = option_on(run, Option::XREFON) ? &run.current_position : &marker_position;
    for (const Operand* operand = operands; operand != nullptr; operand = operand->next) {
        std::int32_t value = 0;
        if (!lookup_symbol(run, operand->text, run.symbol_tree, where, value) && value == 0)
            report_warning(run, "Not a defined symbol");
    }
}

void xref(Run& run, const KeywordRow&, std::uint32_t count, const Operand* operands) {
    if (!check_operand_count(run, count, 1, 1)) return;
    if (!set_switch(run, operands->text, Option::XREFYES, Option::XREFON)) report_warning(run, "Option not recognized");
}

void if_defined(Run& run, const KeywordRow&, std::uint32_t count, const Operand* operands) {
    condition_if(run, count, operands, false);
}
void if_undefined(Run& run, const KeywordRow&, std::uint32_t count, const Operand* operands) {
    condition_if(run, count, operands, true);
}
void else_condition(Run& run, const KeywordRow&, std::uint32_t count, const Operand*) { condition_else(run, count); }
void end_condition(Run& run, const KeywordRow&, std::uint32_t count, const Operand*) { condition_endif(run, count); }

// The bytes a queued statement occupies; checked before the counter moves past them.
std::int32_t statement_size(Run& run, const KeywordRow& row, std::uint32_t count, const Operand* operands) {
    switch (row.size) {
        case SizeRule::string:
            check_operand_count(run, count, 1, 1);
            return operands != nullptr ? static_cast<std::int32_t>(std::strlen(operands->text)) : 0;
        case SizeRule::bytes:
            check_operand_count(run, count, 1, 32);
            return static_cast<std::int32_t>(count);
        case SizeRule::words:
            check_operand_count(run, count, 1, 32);
            return static_cast<std::int32_t>(2 * count);
        default:
            return 2;
    }
}

void queue_statement(Run& run, const KeywordRow& row, std::uint32_t count, const Operand* operands) {
    const auto keyword = static_cast<std::uint16_t>(&row - statement_keywords);
    Statement* statement =
        pool_new(run.pool, Statement{run.current_position, keyword, count, operands, nullptr});
    if (run.statement_tail != nullptr)
        run.statement_tail->next = statement;
    else
        run.statement_queue = statement;
    run.statement_tail = statement;
    advance_location(run, statement_size(run, row, count, operands));
}

constexpr std::size_t action_count = static_cast<std::size_t>(PassOneAction::end_condition) + 1;

constexpr std::array<Action, action_count> actions_by_kind = [] {
    std::array<Action, action_count> table{};
    const auto set = [&table](PassOneAction kind, Action action) { table[static_cast<std::size_t>(kind)] = action; };
    set(PassOneAction::queue, queue_statement);
    set(PassOneAction::filler, internal_mismatch);
    set(PassOneAction::equate, attach_expression);
    set(PassOneAction::align, align);
    set(PassOneAction::define, define_condition);
    set(PassOneAction::undefine, undefine_condition);
    set(PassOneAction::reserve, reserve_space);
    set(PassOneAction::end, end);
    set(PassOneAction::include, include);
    set(PassOneAction::option, option);
    set(PassOneAction::origin, set_origin);
    set(PassOneAction::used, used);
    set(PassOneAction::xref, xref);
    set(PassOneAction::if_defined, if_defined);
    set(PassOneAction::if_undefined, if_undefined);
    set(PassOneAction::else_condition, else_condition);
    set(PassOneAction::end_condition, end_condition);
    return table;
}();

// The condition directives act also while the assembler skips.
constexpr bool is_condition(PassOneAction action) {
    return action == PassOneAction::if_defined || action == PassOneAction::if_undefined ||
           action == PassOneAction::else_condition || action == PassOneAction::end_condition;
}

// Option words: -1 or 0 to store, keep to leave the option as it is.
constexpr std::int8_t keep = 1;
struct OptionWord {
    const char* word;
    std::int8_t chip8, chip48, schip10, schip11, hphead, hpasc;
};
constexpr OptionWord option_words[] = {
    {"CHIP8", -1, -1, 0, 0, 0, 0},
    {"CHIP48", 0, -1, 0, 0, -1, keep},
    {"SCHIP10", 0, 0, -1, 0, -1, keep},
    {"SCHIP11", 0, 0, -1, -1, -1, keep},
    {"HPBIN", keep, keep, keep, keep, -1, 0},
    {"HPASC", keep, keep, keep, keep, -1, -1},
    {"BINARY", keep, keep, keep, keep, 0, 0},
    {"STRING", keep, keep, keep, keep, 0, -1},
};

}  // namespace

void act_in_pass_one(Run& run, std::uint16_t keyword, std::uint32_t count, const Operand* operands) {
    const KeywordRow& row = statement_keywords[keyword];
    if (is_condition(row.pass_one) || run.conditions.assembling())
        actions_by_kind[static_cast<std::size_t>(row.pass_one)](run, row, count, operands);
}

bool set_switch(Run& run, std::string_view word, Option yes_option, Option on_option) {
    if (word == "YES") set_option(run, yes_option, -1);
    else if (word == "NO") set_option(run, yes_option, 0);
    else if (word == "ON") set_option(run, on_option, -1);
    else if (word == "OFF") set_option(run, on_option, 0);
    else return false;
    return true;
}

bool select_option(Run& run, std::string_view word) {
    for (const OptionWord& row : option_words) {
        if (word != row.word) continue;
        const std::pair<Option, std::int8_t> settings[] = {
            {Option::CHIP8, row.chip8},   {Option::CHIP48, row.chip48}, {Option::SCHIP10, row.schip10},
            {Option::SCHIP11, row.schip11}, {Option::HPHEAD, row.hphead}, {Option::HPASC, row.hpasc}};
        for (const auto& [slot, value] : settings)
            if (value != keep) set_option(run, slot, value);
        return true;
    }
    return false;
}

}  // namespace tarnel
