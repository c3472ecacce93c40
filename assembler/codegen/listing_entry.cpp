/*
 * Builds one listing entry per statement: the source line, then the file name, line number,
 * three-digit hexadecimal address and the bytes as hex pairs. The entry is put together in a
 * reused string and sent with a single checked_write; a compile-time table of digit pairs spares
 * formatting each byte.
 */
#include "assembler/codegen/listing_entry.hpp"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "assembler/base/checked_output.hpp"
#include "assembler/base/number_format.hpp"

namespace tarnel {
namespace {

// The two hexadecimal digits of every byte value.
constexpr std::array<std::array<char, 2>, 256> hex_pairs = [] {
    constexpr char digits[] = "0123456789ABCDEF";
    std::array<std::array<char, 2>, 256> pairs{};
    // Example: byte 0xA7 gives {'A','7'}, with the high digit from byte >> 4 and the low one from
    // byte & 0xF.
    for (std::size_t byte = 0; byte < pairs.size(); ++byte) pairs[byte] = {digits[byte >> 4], digits[byte & 0xF]};
    return pairs;
}();

char* put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

}  // namespace

void list_statement(std::FILE* listing, const Statement& statement, std::span<const std::uint8_t> bytes,
                    std::string& entry) {
    const SourcePosition& position = statement.position;
    const std::string_view text = position.line_text;
    const std::string_view file = position.file_name;
    DecimalRoom room;
    const std::string_view line_number = decimal_digits(room, position.line_number);
    char address[4];
    format_number(address, position.location, 16, 3);
    constexpr std::string_view after_line = ").. ";
    constexpr std::string_view after_address = ": ";

    // Sized once and filled in place.
    entry.resize(text.size() + 1 + file.size() + 1 + line_number.size() + after_line.size() + 3 + after_address.size() +
                 2 * bytes.size() + 1);
    char* out = put(entry.data(), text);
    *out++ = '\n';
    out = put(out, file);
    *out++ = '(';
    out = put(out, line_number);
    out = put(out, after_line);
    out = put(out, {address, 3});
    out = put(out, after_address);
    for (const std::uint8_t byte : bytes) out = put(out, {hex_pairs[byte].data(), 2});
    *out = '\n';
    checked_write(listing, entry.data(), entry.size());
}

}  // namespace tarnel
