/*
 * Reads and writes the hex string format. Reading is lenient: it takes digits of either case with
 * blanks anywhere, pairs them high nibble first and checks the size. When the input differs from
 * what writing would produce, the loaded program carries a note saying so. is_hex_string is the
 * strict test, used for recognising the format.
 */
#include "chip8/hex_string_file.hpp"

#include <algorithm>
#include <string>

#include "chip8/format_checks.hpp"

namespace chip8 {

bool is_hex_string(std::span<const std::uint8_t> file) {
    // A single lower-case digit, blank or line break makes this false, although read_hex_string
    // accepts all of them.
    return !file.empty() && file.size() % 2 == 0 && std::all_of(file.begin(), file.end(), is_upper_hex);
}

LoadedProgram read_hex_string(std::span<const std::uint8_t> file) {
    std::vector<std::uint8_t> nibbles;
    bool as_written = true;
    for (std::size_t at = 0; at < file.size(); ++at) {
        const std::uint8_t c = file[at];
        if (const int value = hex_value(c); value >= 0)
            nibbles.push_back(static_cast<std::uint8_t>(value));
        else if (!is_blank(c))
            throw FormatError(character_text(c) + " at byte " + std::to_string(at) + " is no hex digit");
        // Any lower-case digit or blank clears this for good, which later sets the note.
        as_written = as_written && is_upper_hex(c);
    }
    // Blanks may split a byte, so "3 F" still reads as 0x3F; only the total count of digits has to
    // be even.
    if (nibbles.size() % 2 != 0)
        throw FormatError("the hex string has an odd number of digits (" + std::to_string(nibbles.size()) +
                          "): a program is whole bytes");
    LoadedProgram loaded{FileFormat::hex, std::vector<std::uint8_t>(nibbles.size() / 2), {}};
    for (std::size_t i = 0; i < loaded.bytes.size(); ++i)
        loaded.bytes[i] = static_cast<std::uint8_t>(nibbles[2 * i] << 4 | nibbles[2 * i + 1]);
    // The limit is checked on decoded bytes, not characters: 7,166 digits make 3,583 bytes and
    // pass.
    check_program_size(loaded.bytes.size());
    if (!as_written) loaded.note = "tarnel writes the hex string in upper-case digits, without blanks or line breaks";
    return loaded;
}

std::vector<std::uint8_t> write_hex_string(std::span<const std::uint8_t> program) {
    // Upper-case digits only, with no separators, so a written file satisfies is_hex_string and
    // reads back without a note.
    static constexpr char digit_chars[] = "0123456789ABCDEF";
    std::vector<std::uint8_t> file;
    file.reserve(2 * program.size());
    for (const std::uint8_t byte : program) {
        file.push_back(static_cast<std::uint8_t>(digit_chars[byte >> 4]));
        file.push_back(static_cast<std::uint8_t>(digit_chars[byte & 0xF]));
    }
    return file;
}

}  // namespace chip8
