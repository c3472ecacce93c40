/*
 * Gives the text readers their character tests and error wording, and holds the size check every
 * reader applies to the decoded program.
 */
#include "chip8/format_checks.hpp"

#include <algorithm>

#include "chip8/address_space.hpp"
#include "chip8/number_text.hpp"
#include "chip8/program_files.hpp"

namespace chip8 {

int hex_value(std::uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool is_upper_hex(std::uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }
bool is_blank(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool starts_with(std::span<const std::uint8_t> file, std::string_view prefix) {
    return file.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), file.begin());
}

std::string character_text(std::uint8_t c) {
    // 0x21 to 0x7E are the printable ASCII characters other than space, so a blank or control byte
    // is shown by its hex value instead of as an invisible quote.
    if (c >= 0x21 && c < 0x7F) return std::string("'") + static_cast<char>(c) + "'";
    return "byte " + hex_text(c, 2);
}

void check_program_size(std::size_t bytes) {
    // largest_program is 0xFFF - 0x200 = 3,583 bytes; a program of exactly that size passes.
    if (bytes > largest_program)
        throw FormatError("the program is " + count_text(bytes, "bytes") + " long; tarnel fills at most " +
                          count_text(largest_program, "bytes") + " (#200 to #FFE)");
}

}  // namespace chip8
