/*
 * Splits a line into fields by a compile-time table that classes each byte. scan_field builds one
 * field in a reusable buffer, upper-casing text outside quotes, turning doubled quotes into one,
 * keeping commas inside parentheses and collapsing runs of blanks. It stops at a comma outside
 * parentheses, a semicolon comment, the end of the line, or a blank when asked to. split_operands
 * calls it repeatedly with blanks allowed and copies each non-empty field to the pool;
 * has_operands reports a wrong operand count.
 */
#include "assembler/source/scanner.hpp"

#include <algorithm>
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

// Bytes 0x21 to 0x7E are plain and all others blank before the six special bytes are set; upper
// changes only a to z.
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

// Commas between fields are skipped like blanks.
const char* skip_to_field(const char* cursor) {
    CharClass kind = class_of(*cursor);
    while (kind == CharClass::blank || kind == CharClass::comma) kind = class_of(*++cursor);
    return cursor;
}

std::string_view scan_field(FieldBuffer& buffer, const char*& cursor, bool stop_at_blank) {
    const char* start = skip_to_field(cursor);
    CharClass kind = class_of(*start);
    // The cursor is moved to the line's end so the caller's loop stops.
    if (kind == CharClass::end || kind == CharClass::semicolon) {
        drop_rest_of_line(cursor);
        return {};
    }

    // The field is built in the buffer's characters, which only ever grow, and handed out as a
    // view of its first `length`: a character costs a store, not the string's bookkeeping.
    std::size_t length = 0;
    // When space runs short the buffer at least doubles.
    auto room_for = [&buffer, &length](std::size_t count) {
        if (buffer.size() - length < count) buffer.resize(std::max(2 * buffer.size(), length + count));
        return buffer.data() + length;
    };
    auto put = [&](char c) {
        *room_for(1) = c;
        ++length;
    };

    bool quoting = false;
    std::int16_t depth = 0;
    const char* c = start;
    for (;; ++c) {
        kind = class_of(*c);
        if (kind == CharClass::plain) {
            // A run of plain characters is stored in one piece.
            const char* run_end = c + 1;
            while (class_of(*run_end) == CharClass::plain) ++run_end;
            const auto run_length = static_cast<std::size_t>(run_end - c);
            char* out = room_for(run_length);
            if (quoting)
                std::memcpy(out, c, run_length);
            else
                for (std::size_t i = 0; i < run_length; ++i)
                    out[i] = char_tables.upper[static_cast<unsigned char>(c[i])];
            length += run_length;
            c = run_end - 1;
            continue;
        }
        if (kind == CharClass::end) break;
        if (kind == CharClass::quote) {
            // A quote right after a quote stores one, e.g. 'IT''S' gives IT'S; quotes are
            // otherwise not stored.
            if (c != start && c[-1] == '\'') put('\'');
            quoting = !quoting;
        } else if (quoting) {
            put(*c);
        } else if (kind == CharClass::open) {
            put(*c);
            ++depth;
        } else if (kind == CharClass::close) {
            put(*c);
            --depth;
        } else if (kind == CharClass::comma) {
            // The cursor stays on the comma, which the next call skips.
            if (depth == 0) break;
            put(*c);
        } else if (kind == CharClass::semicolon) {
            drop_rest_of_line(c);
            break;
        } else if (stop_at_blank && depth == 0) {
            break;
        } else {
            // A run of blanks inside a field counts as one.
            if (length != 0 && buffer[length - 1] != ' ') put(' ');
            while (class_of(c[1]) == CharClass::blank) ++c;
        }
    }
    cursor = c;

    while (length != 0 && buffer[length - 1] == ' ') --length;
    return {buffer.data(), length};
}

// Empty fields are dropped, so A,,B gives two operands.
void split_operands(StringPool& pool, const char*& cursor, std::vector<const char*>& operands) {
    operands.clear();
    FieldBuffer buffer;
    while (*cursor != '\0') {
        const std::string_view field = scan_field(buffer, cursor, false);
        if (!field.empty()) operands.push_back(pool_copy_string(pool, field));
    }
}

// A count above max reports an error but still returns true, so the directive goes on with what it
// got.
bool has_operands(Diagnostics& diagnostics, std::size_t count, std::uint32_t min, std::uint32_t max) {
    if (count < min || count > max) report_error(diagnostics, messages::parameter_count);
    return count >= min;
}

}  // namespace tarnel
