/*
 * Carries out each statement keyword of pass one through a compile-time table indexed by the
 * keyword row's pass_one kind. Option, condition, symbol-expression and location-counter
 * directives act at once on the PassOne state. Instructions and data statements go into pass.queue
 * with their operand texts, and the counter moves past their size. While the condition stack says
 * the assembler skips, only the IF, ELSE and ENDIF actions run, so nesting is still tracked.
 * INCLUDE swaps pass.input for the included file, reads it by calling read_source_file again, then
 * restores the including file's input, position and kept flag.
 */
#include "assembler/source/directives.hpp"

#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "assembler/base/checked_output.hpp"
#include "assembler/base/fatal.hpp"
#include "assembler/source/conditions.hpp"
#include "assembler/source/include_lookup.hpp"
#include "assembler/source/reader.hpp"
#include "assembler/source/scanner.hpp"
#include "assembler/source/source_files.hpp"
#include "assembler/symbols/instruction_table.hpp"
#include "assembler/symbols/spot_evaluation.hpp"
#include "assembler/symbols/symbol_table.hpp"

namespace tarnel {
namespace {

// include_depth starts at 0 for the main file, so up to 64 nested includes are read and the 65th
// is fatal.
constexpr int max_include_depth = 64;

using Action = void (*)(PassOne& pass, const DirectiveLine& line);

// The counter is the location of current_position, so every copy of the position made for a label
// or a queued statement carries its address.
std::int32_t& location_counter(PassOne& pass) { return pass.current_position.location; }

// The sum is taken in unsigned arithmetic so it wraps instead of overflowing a signed int; a
// negative size moves the counter back, e.g. -4 from 0x200 gives 0x1FC, which check_address_range
// then finds below program_start and makes fatal.
void advance_location(PassOne& pass, std::int32_t size) {
    location_counter(pass) = static_cast<std::int32_t>(static_cast<std::uint32_t>(location_counter(pass)) +
                                                       static_cast<std::uint32_t>(size));
}

// A row of the filler kind reached from a keyword lookup only reports an internal mismatch;
// nothing else changes.
void internal_mismatch(PassOne& pass, const DirectiveLine&) {
    report_error(pass.diagnostics, messages::internal_mismatch);
}

// Needs a label on the line, else it warns and does nothing, and exactly one operand; the text is
// stored unevaluated.
void attach_expression(PassOne& pass, const DirectiveLine& line) {
    Symbol* symbol = line.label;
    if (symbol == nullptr) {
        report_warning(pass.diagnostics, messages::no_symbol_name);
        return;
    }
    if (!has_operands(pass.diagnostics, line.operands.size(), 1, 1)) return;
    // Resolution evaluates the text once every name of the source is known; it lives in the pool
    // as long as the symbol does.
    symbol->pending_text = line.operands[0];
}

// Both slots are ALIGNON, so YES and ON set it to -1 and NO and OFF set it to 0;
// check_address_range does the rounding.
void align(PassOne& pass, const DirectiveLine& line) {
    if (!has_operands(pass.diagnostics, line.operands.size(), 1, 1)) return;
    if (!set_switch(pass.symbols.options, line.operands[0], Option::ALIGNON, Option::ALIGNON))
        report_error(pass.diagnostics, messages::option_not_recognized);
}

// The name goes into the condition table, not the symbol table, with blank_position, so unlike a
// label it does not call keep_current_line first.
void set_condition(PassOne& pass, const DirectiveLine& line, std::int32_t value) {
    if (!has_operands(pass.diagnostics, line.operands.size(), 1, 1)) return;
    define_symbol(pass.pool, pass.symbols.conditions, line.operands[0], value, &blank_position,
                  pass.symbols.options.on(Option::USEDON));
}
// A defined condition holds -1 and an undefined one 0.
void define_condition(PassOne& pass, const DirectiveLine& line) { set_condition(pass, line, -1); }
void undefine_condition(PassOne& pass, const DirectiveLine& line) { set_condition(pass, line, 0); }

// Evaluation of a DS or ORG operand, warning when it fails.
Evaluation evaluate_address(PassOne& pass, const char* operand) {
    keep_current_line(pass);  // the names it uses are referenced from this line
    const Evaluation result = evaluate_on_the_spot(pass.pool, pass.symbols.symbols, operand, pass.current_position);
    if (!result.ok) report_error(pass.diagnostics, messages::unable_to_evaluate);
    return result;
}

// Moves the counter by the operand's value, e.g. 10 at 0x200 leaves it at 0x20A.
void reserve_space(PassOne& pass, const DirectiveLine& line) {
    if (!has_operands(pass.diagnostics, line.operands.size(), 1, 1)) return;
    advance_location(pass, evaluate_address(pass, line.operands[0]).value);
}

// A failed evaluation leaves the counter where it was.
void set_origin(PassOne& pass, const DirectiveLine& line) {
    if (!has_operands(pass.diagnostics, line.operands.size(), 1, 1)) return;
    const Evaluation result = evaluate_address(pass, line.operands[0]);
    if (result.ok) location_counter(pass) = result.value;
}

// END only checks that it has no operands.
void end(PassOne& pass, const DirectiveLine& line) { has_operands(pass.diagnostics, line.operands.size(), 0, 0); }

// The operand must be exactly one; the depth check comes before any file is opened.
void include(PassOne& pass, const DirectiveLine& line) {
    if (!has_operands(pass.diagnostics, line.operands.size(), 1, 1)) return;
    if (pass.include_depth == max_include_depth) fatal_error(messages::too_many_includes);

    // Only ASCII letters are lowered, e.g. LIB.CH8 becomes lib.ch8; this undoes the scanner's
    // upper-casing of unquoted operands, and find_include_file still tries a case-blind match.
    std::string lower_case(line.operands[0]);
    for (char& c : lower_case)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The pool copy outlives this call, as it must, because it becomes the file_name of every
    // position read from the included file.
    const char* name = pool_copy_string(pass.pool, lower_case);
    IncludeFile included = find_include_file(name, pass.input.path);
    // The reason reported is the one from the attempt by the name as given.
    if (!included.file) fatal_file_error(messages::no_source_file, name, included.reason);
    check_not_an_output(pass.outputs, included.file.get());

    // The raw stream is taken before included.file is moved into pass.input, which empties it.
    std::FILE* stream = included.file.get();
    // The including file's stream, owner and path go into this local while the included file's
    // take their place, so they can be put back after the nested read.
    SourceInput including{std::exchange(pass.input.file, stream),
                          std::exchange(pass.input.owner, std::move(included.file)),
                          std::exchange(pass.input.path, std::move(included.path))};
    // read_source_file resets the position to blank and each of its lines resets line_kept, so
    // both are saved here.
    const SourcePosition including_position = pass.current_position;
    const bool including_line_kept = pass.line_kept;

    // The depth also selects the line block the nested reader uses, leaving the including reader's
    // block and its current line intact.
    ++pass.include_depth;
    const std::int32_t included_end = read_source_file(pass, name);
    --pass.include_depth;

    // read_source_file has already released the included file's owner, so moving the saved input
    // back closes nothing still in use.
    pass.input = std::move(including);
    pass.current_position = including_position;
    pass.line_kept = including_line_kept;
    // The lines after the INCLUDE follow the included code instead of overwriting it.
    location_counter(pass) = included_end;

    // Announces the including file again as its reading resumes, in both the progress output and
    // the listing.
    print_progress(pass.diagnostics, "Reading: %s\n\n", pass.current_position.file_name);
    checked_print(pass.diagnostics.listing, "Reading: %s\n\n", pass.current_position.file_name);
}

// The word must match a row of option_words exactly.
void option(PassOne& pass, const DirectiveLine& line) {
    if (!has_operands(pass.diagnostics, line.operands.size(), 1, 1)) return;
    if (!select_option(pass.symbols.options, line.operands[0]))
        report_error(pass.diagnostics, messages::option_not_recognized);
}

// A first operand of YES, NO, ON or OFF sets the USED switches and then allows no other operand;
// otherwise every operand, up to 32, is a name looked up to mark it.
void used(PassOne& pass, const DirectiveLine& line) {
    if (!has_operands(pass.diagnostics, line.operands.size(), 1, 32)) return;
    if (set_switch(pass.symbols.options, line.operands[0], Option::USEDYES, Option::USEDON)) {
        if (line.operands.size() > 1) report_error(pass.diagnostics, messages::parameter_count);
        return;
    }
    keep_current_line(pass);
    // With XREFON the reference is recorded at this line, which is why it was kept; otherwise at
    // marker_position.
    const SourcePosition* where = pass.symbols.options.on(Option::XREFON) ? &pass.current_position : &marker_position;
    for (const char* operand : line.operands) {
        std::int32_t value = 0;
        // A warning only when the lookup fails and leaves the value 0.
        if (!lookup_symbol(pass.pool, pass.symbols.symbols, operand, where, value) && value == 0)
            report_warning(pass.diagnostics, messages::not_a_defined_symbol);
    }
}

void xref(PassOne& pass, const DirectiveLine& line) {
    if (!has_operands(pass.diagnostics, line.operands.size(), 1, 1)) return;
    if (!set_switch(pass.symbols.options, line.operands[0], Option::XREFYES, Option::XREFON))
        report_error(pass.diagnostics, messages::option_not_recognized);
}

void if_defined(PassOne& pass, const DirectiveLine& line) { condition_if(pass, line.operands, false); }
void if_undefined(PassOne& pass, const DirectiveLine& line) { condition_if(pass, line.operands, true); }
void else_condition(PassOne& pass, const DirectiveLine& line) { condition_else(pass, line.operands.size()); }
void end_condition(PassOne& pass, const DirectiveLine& line) { condition_endif(pass, line.operands.size()); }

// The bytes a queued statement occupies; checked before the counter moves past them.
std::int32_t statement_size(PassOne& pass, const DirectiveLine& line) {
    switch (line.row.size) {
        case SizeRule::string:
            has_operands(pass.diagnostics, line.operands.size(), 1, 1);
            // With no operand the error is reported and the size is 0.
            return line.operands.empty() ? 0 : static_cast<std::int32_t>(std::strlen(line.operands[0]));
        case SizeRule::bytes:
            has_operands(pass.diagnostics, line.operands.size(), 1, 32);
            return static_cast<std::int32_t>(line.operands.size());
        case SizeRule::words:
            has_operands(pass.diagnostics, line.operands.size(), 1, 32);
            return static_cast<std::int32_t>(2 * line.operands.size());
        default: return 2;
    }
}

// The line is kept first because its position is copied into the queue; each entry records where
// its operands start in operand_texts and how many there are.
void queue_statement(PassOne& pass, const DirectiveLine& line) {
    keep_current_line(pass);
    // The keyword is recovered as the row's index from its offset within statement_keywords.
    const auto keyword = static_cast<std::uint16_t>(&line.row - statement_keywords);
    StatementQueue& queue = pass.queue;
    queue.statements.push_back({pass.current_position, keyword, static_cast<std::uint32_t>(queue.operand_texts.size()),
                                static_cast<std::uint32_t>(line.operands.size())});
    queue.operand_texts.append(line.operands);
    advance_location(pass, statement_size(pass, line));
}

// Sized on the assumption that end_condition is the last kind.
constexpr std::size_t action_count = static_cast<std::size_t>(PassOneAction::end_condition) + 1;

// Built at compile time; a kind given no action here stays a null pointer.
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

}  // namespace

// Skipping lines still reach here; only the four condition kinds pass the test then.
void act_in_pass_one(PassOne& pass, std::uint16_t keyword, Operands operands, Symbol* label) {
    const KeywordRow& row = statement_keywords[keyword];
    if (is_condition(row.pass_one) || pass.conditions.assembling())
        actions_by_kind[static_cast<std::size_t>(row.pass_one)](pass, DirectiveLine{row, operands, label});
}

// Compares the word exactly, so only the upper-case forms the scanner produces for unquoted text
// match; YES and ON store -1, NO and OFF store 0.
bool set_switch(OptionSymbols& options, std::string_view word, Option yes_option, Option on_option) {
    if (word == "YES")
        options.set(yes_option, -1);
    else if (word == "NO")
        options.set(yes_option, 0);
    else if (word == "ON")
        options.set(on_option, -1);
    else if (word == "OFF")
        options.set(on_option, 0);
    else
        return false;
    return true;
}

// The first row whose word matches sets each option slot in order, leaving a slot alone where the
// row holds keep.
bool select_option(OptionSymbols& options, std::string_view word) {
    for (const OptionWord& row : option_words) {
        if (word != row.word) continue;
        for (std::size_t i = 0; i < std::size(option_word_slots); ++i)
            if (row.values[i] != OptionWord::keep) options.set(option_word_slots[i], row.values[i]);
        return true;
    }
    return false;
}

}  // namespace tarnel
