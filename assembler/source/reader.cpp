#include "source/reader.hpp"

#include <cstring>

#include "driver/checked_output.hpp"
#include "driver/diagnostics.hpp"
#include "driver/fatal.hpp"
#include "driver/run.hpp"
#include "source/directives.hpp"
#include "source/scanner.hpp"
#include "symbols/symbol_tree.hpp"

namespace tarnel {
namespace {

constexpr std::uint16_t line_room = 256;
constexpr const char end_of_file_line[] = "; End of file";

char* reserve_line(Run& run) {
    auto* line = reinterpret_cast<char*>(pool_reserve(&run.pool, line_room));
    line[0] = '\0';
    run.current_position.line_text = line;
    return line;
}

// Blanks the control characters and returns the length, in the one pass over the line.
std::size_t blank_control_characters(char* line) {
    const std::size_t length = std::strlen(line);
    // A counted loop without branches, which the compiler can vectorise.
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        line[i] = static_cast<char>(c < ' ' || c == 0x7F ? ' ' : c);
    }
    return length;
}

void drop_rest_of_line(const char*& cursor) { cursor += std::strlen(cursor); }

}  // namespace

std::int32_t read_source_file(Run& run, const char* name) {
    checked_print(run.streams.console, "Reading: %s\n\n", name);
    checked_print(run.list_file, "Reading: %s\n\n", name);
    const int depth_at_start = run.conditions.depth();

    SourcePosition& position = run.current_position;
    char* line = reserve_line(run);
    position.file_name = name;
    position.line_number = 1;
    while (std::fgets(line, line_room, run.source_file) != nullptr) {
        // Blanking keeps the length (the NUL that ends the text is not touched), so it may come first.
        pool_commit(&run.pool, static_cast<std::uint16_t>(blank_control_characters(line) + 1));
        position.xref_flag = option_on(run, Option::XREFON) ? 0xFF : 0x00;
        const char* cursor = line;
        process_line(run, cursor);
        line = reserve_line(run);
        ++position.line_number;
    }
    std::memcpy(line, end_of_file_line, sizeof end_of_file_line);
    pool_commit(&run.pool, sizeof end_of_file_line);

    if (run.conditions.depth() != depth_at_start) report_warning(run, "Unbalanced condition matching in file");
    run.source_owner.reset();
    run.source_file = nullptr;
    const std::int32_t final_location = position.location;
    position = blank_position;
    return final_location;
}

void process_line(Run& run, const char*& cursor) {
    run.last_defined_symbol = nullptr;
    FieldBuffer field_buffer;
    while (*cursor != '\0') {
        const std::string_view field = scan_field(field_buffer, cursor, true);
        if (field.empty()) continue;
        std::int32_t keyword = 0;
        if (lookup_symbol(run, field, run.mnemonic_tree, &blank_position, keyword)) {
            process_statement(run, static_cast<std::uint16_t>(keyword), cursor);
            check_address_range(run);
            drop_rest_of_line(cursor);
        } else if (!run.conditions.assembling()) {
            continue;
        } else if (run.last_defined_symbol != nullptr) {
            report_warning(run, "No directive recognized");
            drop_rest_of_line(cursor);
        } else if (!define_symbol(run, field, run.current_position.location, run.symbol_tree,
                                  &run.current_position)) {
            report_warning(run, "Existing symbol redefined");
        }
    }
    run.last_defined_symbol = nullptr;
}

void process_statement(Run& run, std::uint16_t keyword, const char*& cursor) {
    Operand* operands = nullptr;
    const std::uint16_t count = split_operands(run, cursor, operands);
    const DirectiveAction action = pass_one_action(keyword);
    if (action.is_condition || run.conditions.assembling()) action.act(run, keyword, count, operands);
}

void check_address_range(Run& run) {
    std::int32_t& counter = run.current_position.location;
    if (option_on(run, Option::ALIGNON))
        counter = static_cast<std::int32_t>((static_cast<std::uint32_t>(counter) + 1u) & ~1u);
    if (counter > run.end_address) run.end_address = counter;
    if (counter < program_start || counter >= program_limit) fatal_error("Outside legal address range");
}

}  // namespace tarnel
