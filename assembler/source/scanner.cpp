#include "source/scanner.hpp"

#include <cstring>

#include "base/messages.hpp"

namespace tarnel {
namespace {

// Bytes are taken as signed, so 0x7F and everything above count as non-printable.
bool is_printable(char c) { return c > ' ' && c < 0x7F; }

char to_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void drop_rest_of_line(const char*& cursor) { cursor += std::strlen(cursor); }

}  // namespace

std::string_view scan_field(FieldBuffer& buffer, const char*& cursor, bool stop_at_blank) {
    buffer.clear();

    const char* start = cursor;
    while (*start != '\0' && (*start == ',' || !is_printable(*start))) ++start;
    if (*start == '\0' || *start == ';') {
        drop_rest_of_line(cursor);
        return buffer;
    }

    bool quoting = false;
    std::int16_t depth = 0;
    const char* c = start;
    for (; *c != '\0'; ++c) {
        if (*c == '\'') {
            if (c != start && c[-1] == '\'') buffer += '\'';
            quoting = !quoting;
        } else if (quoting) {
            buffer += *c;
        } else if (*c == '(') {
            buffer += *c;
            ++depth;
        } else if (*c == ')') {
            buffer += *c;
            --depth;
        } else if (*c == ',') {
            if (depth == 0) break;
            buffer += *c;
        } else if (*c == ';') {
            drop_rest_of_line(c);
            break;
        } else if (is_printable(*c)) {
            buffer += to_upper(*c);
        } else if (stop_at_blank && depth == 0) {
            break;
        } else if (!buffer.empty() && buffer.back() != ' ') {
            buffer += ' ';
        }
    }
    cursor = c;

    while (!buffer.empty() && buffer.back() == ' ') buffer.pop_back();
    return buffer;
}

std::uint32_t split_operands(StringPool& pool, const char*& cursor, Operand*& list) {
    list = nullptr;
    Operand** tail = &list;
    std::uint32_t count = 0;
    FieldBuffer buffer;
    while (*cursor != '\0') {
        const std::string_view field = scan_field(buffer, cursor, false);
        if (field.empty()) continue;
        Operand* operand = pool_new(pool, Operand{});
        operand->text = pool_copy_string(pool, field);
        *tail = operand;
        tail = &operand->next;
        ++count;
    }
    return count;
}

bool has_operands(Diagnostics& diagnostics, std::uint32_t count, std::uint32_t min, std::uint32_t max) {
    if (count < min || count > max) report_error(diagnostics, messages::parameter_count);
    return count >= min;
}

}  // namespace tarnel
