/*
 * Reads source files line by line for pass one and splits each line into a label, a keyword and
 * operands. A first field that is no keyword defines a label at the location counter; a keyword
 * field hands its operands to act_in_pass_one, followed by the range and alignment check. A line's
 * text lives in the reader's block until keep_current_line copies it to the pool, which happens
 * once per line and only when something refers to it. Nested INCLUDE reads reenter
 * read_source_file, each with its own line block.
 */
#include "assembler/source/reader.hpp"

#include <cstring>
#include <memory>

#include "assembler/base/checked_output.hpp"
#include "assembler/base/fatal.hpp"
#include "assembler/source/directives.hpp"
#include "assembler/source/line_reader.hpp"
#include "assembler/source/scanner.hpp"
#include "assembler/symbols/symbol_table.hpp"

namespace tarnel {
namespace {

// Errors reported after the last line, such as unbalanced conditions, show this as their line
// text.
constexpr const char end_of_file_line[] = "; End of file";

void drop_rest_of_line(const char*& cursor) { cursor += std::strlen(cursor); }

}  // namespace

// line_kept is cleared for every new line, so each line is copied at most once.
void keep_current_line(PassOne& pass) {
    if (pass.line_kept) return;
    pass.line_kept = true;
    pass.current_position.line_text = pool_copy_string(pass.pool, pass.current_position.line_text);
}

std::int32_t read_source_file(PassOne& pass, const char* name) {
    print_progress(pass.diagnostics, "Reading: %s\n\n", name);
    checked_print(pass.diagnostics.listing, "Reading: %s\n\n", name);
    // Conditions opened in this file must be closed in it, whatever the including file had open.
    const int depth_at_start = pass.conditions.depth();

    SourcePosition& position = pass.current_position;
    position.file_name = name;
    // For the standard input the name serves as path; otherwise the path is stored in a
    // forward_list, whose elements never move, so c_str stays valid for the run.
    position.path = pass.input.path.empty() ? name : pass.opened_paths.emplace_front(pass.input.path).c_str();
    position.line_number = 1;
    position.line_text = "";
    const auto level = static_cast<std::size_t>(pass.include_depth);
    // One block per include level, made on first use and reused by later files read at the same
    // level.
    if (pass.line_blocks.size() <= level) pass.line_blocks.push_back(std::make_unique<LineBlock>());
    LineReader reader(pass.input.file, *pass.line_blocks[level]);
    std::vector<const char*> operands;  // the operands of one line after another
    while (const char* text = reader.next_line(name)) {
        position.line_text = text;
        pass.line_kept = false;
        position.xref_flag = pass.symbols.options.on(Option::XREFON) ? 0xFF : 0x00;
        // Most lines of a commented source hold no field at all: they need nothing more.
        const char* cursor = skip_to_field(text);
        // Blank and comment-only lines skip process_line.
        if (*cursor != '\0' && *cursor != ';') process_line(pass, cursor, operands);
        ++position.line_number;
        position.line_text = "";
    }
    position.line_text = end_of_file_line;

    if (pass.conditions.depth() != depth_at_start) report_error(pass.diagnostics, messages::unbalanced_conditions);
    pass.input.owner.reset();
    pass.input.file = nullptr;
    const std::int32_t final_location = position.location;
    // The caller gets a blank position; INCLUDE restores the including file's.
    position = blank_position;
    return final_location;
}

// The first non-keyword field becomes the label, a second is an error, and a keyword consumes the
// rest of the line.
void process_line(PassOne& pass, const char*& cursor, std::vector<const char*>& operands) {
    Symbol* label = nullptr;  // the line's label, once it has one
    FieldBuffer field_buffer;
    while (*cursor != '\0') {
        const std::string_view field = scan_field(field_buffer, cursor, true);
        if (field.empty()) continue;
        std::int32_t keyword = 0;
        if (lookup_symbol(pass.pool, pass.symbols.mnemonics, field, &blank_position, keyword)) {
            split_operands(pass.pool, cursor, operands);
            act_in_pass_one(pass, static_cast<std::uint16_t>(keyword), operands, label);
            check_address_range(pass);
            drop_rest_of_line(cursor);
        } else if (!pass.conditions.assembling()) {
            // While skipping, fields that are no keyword are ignored, so labels on skipped lines
            // define nothing.
            continue;
        } else if (label != nullptr) {
            report_error(pass.diagnostics, messages::no_directive);
            drop_rest_of_line(cursor);
        } else {
            keep_current_line(pass);
            // The label takes the counter's current value, before the keyword on the same line
            // moves it.
            const Definition definition =
                define_symbol(pass.pool, pass.symbols.symbols, field, pass.current_position.location,
                              &pass.current_position, pass.symbols.options.on(Option::USEDON));
            label = definition.symbol;
            if (!definition.created) report_warning(pass.diagnostics, messages::symbol_redefined);
        }
    }
}

// With ALIGNON the counter is rounded up to even, e.g. 0x203 becomes 0x204; the legal range is
// program_start up to, but not including, memory_size.
void check_address_range(PassOne& pass) {
    std::int32_t& counter = pass.current_position.location;
    if (pass.symbols.options.on(Option::ALIGNON))
        counter = static_cast<std::int32_t>((static_cast<std::uint32_t>(counter) + 1u) & ~1u);
    if (counter > pass.end_address) pass.end_address = counter;
    if (counter < chip8::program_start || static_cast<std::size_t>(counter) >= chip8::memory_size)
        fatal_error(messages::outside_address_range);
}

}  // namespace tarnel
