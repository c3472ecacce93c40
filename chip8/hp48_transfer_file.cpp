/*
 * Reads and writes the HP48 ASCII transfer format. Reading finds the quoted hex digits after the
 * "%%HP:" line and splits off the last four as the checksum. It checks that checksum against the
 * other digits, then checks the string header and the size. Finally it rebuilds the file tarnel
 * would write from the same nibbles and notes any difference. Writing packs the header and the
 * program into nibbles and renders them through the same written_file.
 */
#include "chip8/hp48_transfer_file.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "chip8/format_checks.hpp"
#include "chip8/hp48_checksum.hpp"
#include "chip8/hp48_string.hpp"
#include "chip8/number_text.hpp"

namespace chip8 {
namespace {

constexpr std::string_view signature = "%%HP:";
// The header line and the opening quote; reading requires only that the file start with "%%HP:".
constexpr std::string_view written_header = "%%HP: T(3)A(R)F(.);\r\n\"";
// A line break follows every 64th object digit, counted from the header's first nibble; the
// checksum digits come after without a break of their own.
constexpr std::size_t line_digits = 64;  // a line break after every 32 bytes of the object
constexpr std::size_t checksum_digits = 4;
constexpr char digit_chars[] = "0123456789ABCDEF";

// The file written for an object's nibbles and their checksum.
std::string written_file(std::span<const std::uint8_t> nibbles, std::uint16_t checksum) {
    std::string text(written_header);
    for (std::size_t i = 0; i < nibbles.size(); ++i) {
        text += digit_chars[nibbles[i]];
        if ((i + 1) % line_digits == 0) text += "\r\n";
    }
    // The checksum is written low nibble first, so 0x1234 appears as "4321".
    for (std::size_t i = 0; i < checksum_digits; ++i) text += digit_chars[(checksum >> (4 * i)) & 0xFu];
    return text + '"';
}

}  // namespace

bool is_hp48_transfer(std::span<const std::uint8_t> file) { return starts_with(file, signature); }

LoadedProgram read_hp48_transfer(std::span<const std::uint8_t> file) {
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    // Line numbers are 1-based, counting the newlines before the position.
    const auto line_of = [&](std::size_t at) {
        return std::to_string(1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    };
    if (!is_hp48_transfer(file)) throw FormatError("it does not begin with a \"%%HP:\" line: no HP48 ASCII transfer");
    // With no newline, find gives npos, the loop below does not run and the check after it reports
    // the missing opening quote.
    std::size_t at = text.find('\n');
    while (at < text.size() && is_blank(static_cast<std::uint8_t>(text[at]))) ++at;
    if (at >= text.size() || text[at] != '"') throw FormatError("no opening quote after the \"%%HP:\" line");
    std::vector<std::uint8_t> nibbles;
    // Stops at the closing quote or at the end of the text; blanks and line breaks between digits
    // are skipped.
    for (++at; at < text.size() && text[at] != '"'; ++at) {
        const auto c = static_cast<std::uint8_t>(text[at]);
        if (const int value = hex_value(c); value >= 0)
            nibbles.push_back(static_cast<std::uint8_t>(value));
        else if (!is_blank(c))
            throw FormatError(character_text(c) + " on line " + line_of(at) + " is no hex digit");
    }
    if (at == text.size()) throw FormatError("no closing quote: the transfer is cut short");
    // Only blanks may follow the closing quote.
    for (std::size_t after = at + 1; after < text.size(); ++after)
        if (!is_blank(static_cast<std::uint8_t>(text[after])))
            throw FormatError("text after the closing quote, on line " + line_of(after));
    // 10 header nibbles and 4 checksum digits, 14 in all.
    if (nibbles.size() < string_header_nibbles + checksum_digits)
        throw FormatError("the transfer holds " + count_text(nibbles.size(), "hex digits") +
                          ", fewer than the 14 of an HP48 string's header and checksum");

    // The checksum covers every digit before its own four.
    const std::span<const std::uint8_t> object(nibbles.data(), nibbles.size() - checksum_digits);
    const std::uint16_t computed = hp48_checksum(object);
    std::uint32_t stated = 0;
    for (std::size_t i = 0; i < checksum_digits; ++i)
        stated |= static_cast<std::uint32_t>(nibbles[object.size() + i]) << (4 * i);
    // The checksum is checked before the header, so damage anywhere is reported as damage rather
    // than as some bad field it caused.
    if (stated != computed)
        throw FormatError("checksum mismatch: the file says " + hex_text(stated, 4) + ", its contents give " +
                          hex_text(computed, 4) + ": the file was damaged in transfer");

    // The prolog is nibbles 0 to 4 and the length nibbles 5 to 9; everything after them is
    // program.
    check_string_header(field_value(object, 0), field_value(object, 5), object.size() - string_header_nibbles);
    LoadedProgram loaded{FileFormat::ascii, bytes_of_nibbles(object.subspan(string_header_nibbles)), {}};
    check_program_size(loaded.bytes.size());
    // The whole text is compared with a rebuild from the same object and checksum, so lower-case
    // digits, LF-only line ends, other line lengths or another "%%HP:" line each produce the note.
    if (text != written_file(object, computed))
        loaded.note =
            "tarnel writes the transfer with the line \"%%HP: T(3)A(R)F(.);\", upper-case digits and a CR LF "
            "after every 32 bytes";
    return loaded;
}

std::vector<std::uint8_t> write_hp48_transfer(std::span<const std::uint8_t> program) {
    // The header is built as bytes and split into nibbles like the program, so both come out in
    // memory order.
    std::vector<std::uint8_t> nibbles = nibbles_of_bytes(string_header(program.size()));
    const std::vector<std::uint8_t> program_nibbles = nibbles_of_bytes(program);
    nibbles.insert(nibbles.end(), program_nibbles.begin(), program_nibbles.end());
    // The checksum covers the header and program nibbles together, just as read_hp48_transfer
    // checks it.
    const std::string text = written_file(nibbles, hp48_checksum(nibbles));
    return {text.begin(), text.end()};
}

}  // namespace chip8
