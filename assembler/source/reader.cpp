#include "source/reader.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdio.h>

#include "base/checked_output.hpp"
#include "base/fatal.hpp"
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
    if (std::ferror(file) != 0) fatal_file_error(messages::source_read_failed, name, reason);
    return false;
}

// The line's text ends at a NUL byte; control characters, its newline among them, become blanks.
const char* store_line(PassOne& pass, std::string_view line) {
    const std::size_t length = std::min(line.size(), std::strlen(line.data()));
    char* text = nullptr;
    if (length + 1 + StringPool::link_size <= pass.pool.block_size) {
        text = reinterpret_cast<char*>(pool_reserve(&pass.pool, static_cast<std::uint16_t>(length + 1)));
        pool_commit(&pass.pool, static_cast<std::uint16_t>(length + 1));
    } else {
        pass.long_lines.push_back(std::make_unique<char[]>(length + 1));
        text = pass.long_lines.back().get();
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

std::int32_t read_source_file(PassOne& pass, const char* name) {
    checked_print(pass.console, "Reading: %s\n\n", name);
    checked_print(pass.listing, "Reading: %s\n\n", name);
    const int depth_at_start = pass.conditions.depth();

    SourcePosition& position = pass.current_position;
    position.file_name = name;
    position.line_number = 1;
    position.line_text = "";
    LineBuffer buffer;
    std::string_view line;
    while (read_line(name, pass.input.file, buffer, line)) {
        position.line_text = store_line(pass, line);
        position.xref_flag = pass.symbols.options.on(Option::XREFON) ? 0xFF : 0x00;
        const char* cursor = position.line_text;
        process_line(pass, cursor);
        ++position.line_number;
        position.line_text = "";
    }
    position.line_text = end_of_file_line;

    if (pass.conditions.depth() != depth_at_start) report_warning(pass.diagnostics, messages::unbalanced_conditions);
    pass.input.owner.reset();
    pass.input.file = nullptr;
    const std::int32_t final_location = position.location;
    position = blank_position;
    return final_location;
}
void process_line(PassOne& pass, const char*& cursor) {
    Symbol* label = nullptr;  // the line's label, once it has one
    FieldBuffer field_buffer;
    while (*cursor != '\0') {
        const std::string_view field = scan_field(field_buffer, cursor, true);
        if (field.empty()) continue;
        std::int32_t keyword = 0;
        if (lookup_symbol(pass.pool, pass.symbols.mnemonics, field, &blank_position, keyword)) {
            Operand* operands = nullptr;
            const std::uint32_t count = split_operands(pass.pool, cursor, operands);
            act_in_pass_one(pass, static_cast<std::uint16_t>(keyword), count, operands, label);
            check_address_range(pass);
            drop_rest_of_line(cursor);
        } else if (!pass.conditions.assembling()) {
            continue;
        } else if (label != nullptr) {
            report_warning(pass.diagnostics, messages::no_directive);
            drop_rest_of_line(cursor);
        } else {
            const Definition definition =
                define_symbol(pass.pool, pass.symbols.symbols, field, pass.current_position.location,
                              &pass.current_position, pass.symbols.options.on(Option::USEDON));
            label = definition.symbol;
            if (!definition.created) report_warning(pass.diagnostics, messages::symbol_redefined);
        }
    }
}

void check_address_range(PassOne& pass) {
    std::int32_t& counter = pass.current_position.location;
    if (pass.symbols.options.on(Option::ALIGNON))
        counter = static_cast<std::int32_t>((static_cast<std::uint32_t>(counter) + 1u) & ~1u);
    if (counter > pass.end_address) pass.end_address = counter;
    if (counter < program_start || counter >= program_limit) fatal_error(messages::outside_address_range);
}

}  // namespace tarnel
