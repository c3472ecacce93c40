#include "codegen/listing_entry.hpp"

#include <cstdio>

#include "driver/checked_output.hpp"
#include "driver/run.hpp"

namespace tarnel {

char* format_number(char* buffer, std::int32_t value, std::uint16_t radix, std::uint16_t width) {
    static constexpr char digits[] = "0123456789ABCDEF";
    buffer[width] = '\0';
    int position = width - 1;
    for (; position >= 0 && value > 0; --position) {
        buffer[position] = digits[value % radix];
        value /= radix;
    }
    for (; position >= 0; --position) buffer[position] = '0';
    return buffer;
}

void list_statement(Run& run, const Statement& statement, std::span<const std::uint8_t> bytes) {
    char digits[4];
    const SourcePosition& position = statement.position;
    checked_print(run.list_file, "%s\n%s(%u).. %s: ", position.line_text, position.file_name,
                  unsigned{position.line_number}, format_number(digits, position.location, 16, 3));
    // The bytes go out in chunks rather than one formatted print each: the same text, far fewer calls.
    constexpr std::size_t chunk_digits = 128;
    char chunk[chunk_digits + 1];  // room for the terminator that format_number adds
    std::size_t length = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        format_number(chunk + length, bytes[i], 16, 2);
        length += 2;
        if (length == chunk_digits || i + 1 == bytes.size()) {
            checked_write(run.list_file, chunk, length);
            length = 0;
        }
    }
    std::fputc('\n', run.list_file);
}

}  // namespace tarnel
