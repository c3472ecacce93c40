#include "codegen/listing_entry.hpp"

#include "base/checked_output.hpp"
#include "base/number_format.hpp"

namespace tarnel {

void list_statement(std::FILE* listing, const Statement& statement, std::span<const std::uint8_t> bytes) {
    char digits[4];
    const SourcePosition& position = statement.position;
    checked_print(listing, "%s\n%s(%u).. %s: ", position.line_text, position.file_name,
                  unsigned{position.line_number}, format_number(digits, position.location, 16, 3));
    // The bytes go out in chunks rather than one formatted print each: the same text, far fewer calls.
    constexpr std::size_t chunk_digits = 128;
    char chunk[chunk_digits + 1];  // room for the terminator that format_number adds
    std::size_t length = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        format_number(chunk + length, bytes[i], 16, 2);
        length += 2;
        if (length == chunk_digits || i + 1 == bytes.size()) {
            checked_write(listing, chunk, length);
            length = 0;
        }
    }
    std::fputc('\n', listing);
}

}  // namespace tarnel
