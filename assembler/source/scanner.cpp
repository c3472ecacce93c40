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
    std::size_t length = 0;
    buffer[0] = '\0';

    const char* start = cursor;
    while (*start != '\0' && (*start == ',' || !is_printable(*start))) ++start;
    if (*start == '\0' || *start == ';') {
        drop_rest_of_line(cursor);
        return {buffer.data(), 0};
    }

    bool quoting = false;
    std::int16_t depth = 0;
    bool ended_by_separator = false;  // a comma, a blank or a ";" ended the field
    const char* c = start;
    for (; *c != '\0' && c - start < static_cast<std::ptrdiff_t>(field_limit); ++c) {
        if (*c == '\'') {
            if (c != start && c[-1] == '\'') buffer[length++] = '\'';
            quoting = !quoting;
        } else if (quoting) {
            buffer[length++] = *c;
        } else if (*c == '(') {
            buffer[length++] = *c;
            ++depth;
        } else if (*c == ')') {
            buffer[length++] = *c;
            --depth;
        } else if (*c == ',') {
            if (depth == 0) {
                ended_by_separator = true;
                break;
            }
            buffer[length++] = *c;
        } else if (*c == ';') {
            drop_rest_of_line(c);
            ended_by_separator = true;
            break;
        } else if (is_printable(*c)) {
            buffer[length++] = to_upper(*c);
        } else if (stop_at_blank && depth == 0) {
            ended_by_separator = true;
            break;
        } else if (length != 0 && buffer[length - 1] != ' ') {
            buffer[length++] = ' ';
        }
    }
    cursor = c;
    if (!ended_by_separator) drop_rest_of_line(cursor);

    while (length != 0 && buffer[length - 1] == ' ') --length;
    buffer[length] = '\0';
    return {buffer.data(), length};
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
        operand->text = pool_copy_string(pool, field_limit + 1, field);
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
