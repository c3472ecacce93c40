#include "assembler/source/scanner.hpp"

#include <array>
#include <cstring>

#include "assembler/base/messages.hpp"

namespace tarnel {
namespace {

// What the scanner does at each byte. Bytes are taken as signed, so 0x7F and everything above
// count as non-printable, as blanks do.
enum class CharClass : std::uint8_t { end, blank, plain, quote, open, close, comma, semicolon };

struct CharTables {
    std::array<CharClass, 256> classes{};
    std::array<char, 256> upper{};
};

constexpr CharTables char_tables = [] {
    CharTables tables;
    for (std::size_t c = 0; c < 256; ++c) {
        tables.classes[c] = c > ' ' && c < 0x7F ? CharClass::plain : CharClass::blank;
        tables.upper[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    tables.classes['\0'] = CharClass::end;
    tables.classes['\''] = CharClass::quote;
    tables.classes['('] = CharClass::open;
    tables.classes[')'] = CharClass::close;
    tables.classes[','] = CharClass::comma;
    tables.classes[';'] = CharClass::semicolon;
    return tables;
}();

CharClass class_of(char c) { return char_tables.classes[static_cast<unsigned char>(c)]; }

void drop_rest_of_line(const char*& cursor) { cursor += std::strlen(cursor); }

}  // namespace

const char* skip_to_field(const char* cursor) {
    CharClass kind = class_of(*cursor);
    while (kind == CharClass::blank || kind == CharClass::comma) kind = class_of(*++cursor);
    return cursor;
}

std::string_view scan_field(FieldBuffer& buffer, const char*& cursor, bool stop_at_blank) {
    buffer.clear();

    const char* start = skip_to_field(cursor);
    CharClass kind = class_of(*start);
    if (kind == CharClass::end || kind == CharClass::semicolon) {
        drop_rest_of_line(cursor);
        return buffer;
    }

    bool quoting = false;
    std::int16_t depth = 0;
    const char* c = start;
    for (;; ++c) {
        kind = class_of(*c);
        if (kind == CharClass::plain) {
            // A run of plain characters is appended in one piece.
            const char* run_end = c + 1;
            while (class_of(*run_end) == CharClass::plain) ++run_end;
            const std::size_t at = buffer.size();
            buffer.append(c, run_end);
            if (!quoting)
                for (std::size_t i = at; i < buffer.size(); ++i)
                    buffer[i] = char_tables.upper[static_cast<unsigned char>(buffer[i])];
            c = run_end - 1;
            continue;
        }
        if (kind == CharClass::end) break;
        if (kind == CharClass::quote) {
            if (c != start && c[-1] == '\'') buffer += '\'';
            quoting = !quoting;
        } else if (quoting) {
            buffer += *c;
        } else if (kind == CharClass::open) {
            buffer += *c;
            ++depth;
        } else if (kind == CharClass::close) {
            buffer += *c;
            --depth;
        } else if (kind == CharClass::comma) {
            if (depth == 0) break;
            buffer += *c;
        } else if (kind == CharClass::semicolon) {
            drop_rest_of_line(c);
            break;
        } else if (stop_at_blank && depth == 0) {
            break;
        } else {
            // A run of blanks inside a field counts as one.
            if (!buffer.empty() && buffer.back() != ' ') buffer += ' ';
            while (class_of(c[1]) == CharClass::blank) ++c;
        }
    }
    cursor = c;

    while (!buffer.empty() && buffer.back() == ' ') buffer.pop_back();
    return buffer;
}

void split_operands(StringPool& pool, const char*& cursor, std::vector<const char*>& operands) {
    operands.clear();
    FieldBuffer buffer;
    while (*cursor != '\0') {
        const std::string_view field = scan_field(buffer, cursor, false);
        if (!field.empty()) operands.push_back(pool_copy_string(pool, field));
    }
}

bool has_operands(Diagnostics& diagnostics, std::size_t count, std::uint32_t min, std::uint32_t max) {
    if (count < min || count > max) report_error(diagnostics, messages::parameter_count);
    return count >= min;
}

}  // namespace tarnel
