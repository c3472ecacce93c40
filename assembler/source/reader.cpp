#include "source/reader.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdio.h>

#include "driver/checked_output.hpp"
#include "driver/diagnostics.hpp"
#include "driver/fatal.hpp"
#include "driver/run.hpp"
#include "source/directives.hpp"
#include "source/scanner.hpp"
#include "symbols/symbol_tree.hpp"

namespace tarnel {
namespace {

constexpr const char end_of_file_line[] = "; End of file";

// The buffer getline() grows to hold the longest line met so far.
struct LineBuffer {
    char* data = nullptr;
    std::size_t capacity = 0;
    ~LineBuffer() { std::free(data); }
};

// Reads one physical line whole; false at the end of the file. A read error, also one that cuts
// a line short, is fatal: the complete lines before it have been assembled.
bool read_line(const char* name, std::FILE* file, LineBuffer& buffer, std::string_view& line) {
    errno = 0;
    const ssize_t length = ::getline(&buffer.data, &buffer.capacity, file);
    const int reason = errno;
    if (length > 0 && (buffer.data[length - 1] == '\n' || std::ferror(file) == 0)) {
        line = {buffer.data, static_cast<std::size_t>(length)};
        return true;
    }
    if (reason == ENOMEM) throw std::bad_alloc();
    if (std::ferror(file) != 0) fatal_file_error(source_read_failed, name, reason);
    return false;
}

// The line's text ends at a NUL byte; control characters, its newline among them, become blanks.
const char* store_line(Run& run, std::string_view line) {
    const std::size_t length = std::min(line.size(), std::strlen(line.data()));
    char* text = nullptr;
    if (length + 1 + StringPool::link_size <= run.pool.block_size) {
        text = reinterpret_cast<char*>(pool_reserve(&run.pool, static_cast<std::uint16_t>(length + 1)));
        pool_commit(&run.pool, static_cast<std::uint16_t>(length + 1));
    } else {
        run.long_lines.push_back(std::make_unique<char[]>(length + 1));
        text = run.long_lines.back().get();
    }
    // A counted loop without branches, which the compiler can vectorise.
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        text[i] = static_cast<char>(c < ' ' || c == 0x7F ? ' ' : c);
    }
    text[length] = '\0';
    return text;
}

void drop_rest_of_line(const char*& cursor) { cursor += std::strlen(cursor); }

}  // namespace

std::int32_t read_source_file(Run& run, const char* name) {
    checked_print(run.streams.console, "Reading: %s\n\n", name);
    checked_print(run.list_file, "Reading: %s\n\n", name);
    const int depth_at_start = run.conditions.depth();

    SourcePosition& position = run.current_position;
    position.file_name = name;
    position.line_number = 1;
    position.line_text = "";
    LineBuffer buffer;
    std::string_view line;
    while (read_line(name, run.source_file, buffer, line)) {
        position.line_text = store_line(run, line);
        position.xref_flag = option_on(run, Option::XREFON) ? 0xFF : 0x00;
        const char* cursor = position.line_text;
        process_line(run, cursor);
        ++position.line_number;
        position.line_text = "";
    }
    position.line_text = end_of_file_line;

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
    act_in_pass_one(run, keyword, count, operands);
}

void check_address_range(Run& run) {
    std::int32_t& counter = run.current_position.location;
    if (option_on(run, Option::ALIGNON))
        counter = static_cast<std::int32_t>((static_cast<std::uint32_t>(counter) + 1u) & ~1u);
    if (counter > run.end_address) run.end_address = counter;
    if (counter < program_start || counter >= program_limit) fatal_error("Outside legal address range");
}

}  // namespace tarnel
