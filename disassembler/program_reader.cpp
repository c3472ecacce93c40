/*
 * Reads a program from an HP48 binary object, an HP48 ASCII transfer, a hex string or raw bytes.
 * read_program takes the form it is given or detects it from the file's first bytes, and each
 * reader checks the structure and the size limit, throwing InputError with a description on any
 * fault. Both HP48 forms go through check_string_header, and the transfer reader also verifies the
 * checksum and unpacks nibbles low first. A file that reads correctly but differs from the layout
 * tarnel writes gets a note instead of an error.
 */
#include "program_reader.hpp"

#include <algorithm>
#include <string_view>

#include "hp48_checksum.hpp"
#include "number_text.hpp"

namespace tarnel::dis {
namespace {

constexpr std::string_view object_signature = "HPHP48-";
constexpr std::size_t object_header_size = 13;  // the signature, its letter, the string's prolog and length
constexpr std::string_view transfer_signature = "%%HP:";
constexpr std::string_view tarnel_transfer_header = "%%HP: T(3)A(R)F(.);\r\n\"";
constexpr std::size_t transfer_line_digits = 64;  // tarnel breaks the lines after every 32 bytes
constexpr std::uint32_t string_prolog = 0x02A2C;
constexpr std::size_t string_header_nibbles = 10;  // the prolog and the length field, five nibbles each
constexpr std::uint32_t length_field_nibbles = 5;  // the length counts its own nibbles too
constexpr std::size_t checksum_digits = 4;
// Indexed by nibble value, so digits are written in upper case.
constexpr char digit_chars[] = "0123456789ABCDEF";

// -1 marks a character that is not a hex digit; callers test for it before using the value.
int hex_value(std::uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// hex_value accepts lower-case digits, but only upper-case ones count for detection and for the
// tarnel layout.
bool is_upper_hex(std::uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }
bool is_blank(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_letter(std::uint8_t c) { return c >= 'A' && c <= 'Z'; }

bool starts_with(std::span<const std::uint8_t> file, std::string_view prefix) {
    return file.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), file.begin());
}

std::string character_text(std::uint8_t c) {
    // Printable ASCII other than space is quoted; any other byte is shown in hex so the message
    // stays readable.
    if (c >= 0x21 && c < 0x7F) return std::string("'") + static_cast<char>(c) + "'";
    return "byte " + hex_text(c, 2);
}

void check_program_size(std::size_t bytes) {
    if (bytes > largest_program)
        throw InputError("the program is " + count_text(bytes, "bytes") + " long; tarnel fills at most " +
                         count_text(largest_program, "bytes") + " (#200 to #FFE)");
}

// The prolog must be a string's, and the length field must count the nibbles that follow it.
void check_string_header(std::uint32_t prolog, std::uint32_t length, std::size_t program_nibbles) {
    if (prolog != string_prolog)
        throw InputError("the HP48 object is no string: its prolog is " + hex_text(prolog, 5) + ", a string's is " +
                         hex_text(string_prolog, 5));
    // The odd nibble count is checked first, so a leftover half byte is reported before the
    // length.
    if (program_nibbles % 2 != 0)
        throw InputError("the HP48 string's header is followed by an odd number of nibbles (" +
                         std::to_string(program_nibbles) + "): a program is whole bytes");
    const std::string stated = "the length field says " + count_text(length, "nibbles");
    if (length < length_field_nibbles) throw InputError(stated + ", fewer than its own 5");
    // E.g. a length of 41 leaves 36 nibbles, an 18-byte program.
    const std::uint32_t stated_nibbles = length - length_field_nibbles;
    if (stated_nibbles % 2 != 0)
        throw InputError(stated + ", an odd number of program nibbles: a program is whole bytes");
    if (stated_nibbles != program_nibbles)
        throw InputError(stated + ", a program of " + count_text(stated_nibbles / 2, "bytes") + ", but " +
                         count_text(program_nibbles / 2, "bytes") + " follow the header" +
                         (program_nibbles < stated_nibbles ? ": the object is cut short" : ""));
}

// Nibbles in memory order give each byte low nibble first.
std::vector<std::uint8_t> bytes_of_nibbles(std::span<const std::uint8_t> nibbles) {
    // Halving drops an odd trailing nibble, though callers check evenness first.
    std::vector<std::uint8_t> bytes(nibbles.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(nibbles[2 * i] | nibbles[2 * i + 1] << 4);
    return bytes;
}

// The value of the five nibbles from `first`, low nibble first.
std::uint32_t field_value(std::span<const std::uint8_t> nibbles, std::size_t first) {
    std::uint32_t value = 0;
    // E.g. nibbles 1, 2, 0, 0, 0 give 0x21.
    for (std::size_t i = 0; i < 5; ++i) value |= static_cast<std::uint32_t>(nibbles[first + i]) << (4 * i);
    return value;
}

LoadedProgram read_object(std::span<const std::uint8_t> file) {
    if (!starts_with(file, object_signature) || file.size() <= object_signature.size() ||
        !is_letter(file[object_signature.size()]))
        throw InputError("it does not begin with \"HPHP48-\" and a letter: no HP48 binary object");
    if (file.size() < object_header_size)
        throw InputError("the HP48 object is cut short: " + count_text(file.size(), "bytes") + ", fewer than its " +
                         count_text(object_header_size, "byte") + " header");
    // The header packs the prolog and then the length, five nibbles each, from byte 8 low first:
    // byte 10's low nibble ends the prolog and its high nibble begins the length.
    const std::uint32_t prolog = file[8] | file[9] << 8 | (file[10] & 0xFu) << 16;
    const std::uint32_t length = file[10] >> 4 | file[11] << 4 | file[12] << 12;
    const std::span<const std::uint8_t> program = file.subspan(object_header_size);
    // The nibble count is twice the number of bytes after the 13-byte header.
    check_string_header(prolog, length, 2 * program.size());
    check_program_size(program.size());
    LoadedProgram loaded{Form::hp48, {program.begin(), program.end()}, {}};
    // Any letter other than C is accepted but noted.
    if (file[7] != 'C')
        loaded.note = std::string("the header says HPHP48-") + static_cast<char>(file[7]) + ", tarnel writes HPHP48-C";
    return loaded;
}

// The file tarnel writes for an object's nibbles and their checksum.
std::string tarnel_transfer(std::span<const std::uint8_t> nibbles, std::uint16_t checksum) {
    // Only compared with the file: identical text means no note.
    std::string text(tarnel_transfer_header);
    for (std::size_t i = 0; i < nibbles.size(); ++i) {
        text += digit_chars[nibbles[i]];
        // A CR LF follows each 64 digits; none is added after the checksum.
        if ((i + 1) % transfer_line_digits == 0) text += "\r\n";
    }
    // Checksum digits go low nibble first, matching how read_transfer reads them.
    for (std::size_t i = 0; i < checksum_digits; ++i) text += digit_chars[(checksum >> (4 * i)) & 0xFu];
    return text + '"';
}

LoadedProgram read_transfer(std::span<const std::uint8_t> file) {
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    // Line numbers for messages are 1 plus the newlines before the position.
    const auto line_of = [&](std::size_t at) {
        return std::to_string(1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    };
    if (!text.starts_with(transfer_signature))
        throw InputError("it does not begin with a \"%%HP:\" line: no HP48 ASCII transfer");
    // With no newline, find gives npos, so the quote check below throws.
    std::size_t at = text.find('\n');
    while (at < text.size() && is_blank(static_cast<std::uint8_t>(text[at]))) ++at;
    if (at >= text.size() || text[at] != '"') throw InputError("no opening quote after the \"%%HP:\" line");
    std::vector<std::uint8_t> nibbles;
    // Digits of either case and blanks are taken between the quotes; anything else is an error
    // naming its line.
    for (++at; at < text.size() && text[at] != '"'; ++at) {
        const auto c = static_cast<std::uint8_t>(text[at]);
        if (const int value = hex_value(c); value >= 0)
            nibbles.push_back(static_cast<std::uint8_t>(value));
        else if (!is_blank(c))
            throw InputError(character_text(c) + " on line " + line_of(at) + " is no hex digit");
    }
    if (at == text.size()) throw InputError("no closing quote: the transfer is cut short");
    for (std::size_t after = at + 1; after < text.size(); ++after)
        if (!is_blank(static_cast<std::uint8_t>(text[after])))
            throw InputError("text after the closing quote, on line " + line_of(after));
    // Fewer than 14 digits cannot hold the 10 header nibbles and the 4 checksum digits.
    if (nibbles.size() < string_header_nibbles + checksum_digits)
        throw InputError("the transfer holds " + count_text(nibbles.size(), "hex digits") +
                         ", fewer than the 14 of an HP48 string's header and checksum");

    const std::span<const std::uint8_t> object(nibbles.data(), nibbles.size() - checksum_digits);
    std::uint16_t computed = 0;
    // The checksum covers every nibble before the last four, header included.
    for (const std::uint8_t nibble : object) computed = fold_nibble(computed, nibble);
    std::uint32_t stated = 0;
    for (std::size_t i = 0; i < checksum_digits; ++i)
        stated |= static_cast<std::uint32_t>(nibbles[object.size() + i]) << (4 * i);
    if (stated != computed)
        throw InputError("checksum mismatch: the file says " + hex_text(stated, 4) + ", its contents give " +
                         hex_text(computed, 4) + ": the file was damaged in transfer");

    // The prolog and the length are the object's first two five-nibble fields.
    check_string_header(field_value(object, 0), field_value(object, 5), object.size() - string_header_nibbles);
    LoadedProgram loaded{Form::ascii, bytes_of_nibbles(object.subspan(string_header_nibbles)), {}};
    check_program_size(loaded.bytes.size());
    // Any difference from the text tarnel writes, such as lower-case digits, other line breaks,
    // another header line or trailing blanks, gives the note.
    if (text != tarnel_transfer(object, computed))
        loaded.note =
            "tarnel writes the transfer with the line \"%%HP: T(3)A(R)F(.);\", upper-case digits and a CR LF "
            "after every 32 bytes";
    return loaded;
}

LoadedProgram read_hex(std::span<const std::uint8_t> file) {
    std::vector<std::uint8_t> nibbles;
    bool tarnel_layout = true;
    for (std::size_t at = 0; at < file.size(); ++at) {
        const std::uint8_t c = file[at];
        if (const int value = hex_value(c); value >= 0)
            nibbles.push_back(static_cast<std::uint8_t>(value));
        else if (!is_blank(c))
            throw InputError(character_text(c) + " at byte " + std::to_string(at) + " is no hex digit");
        // Any blank or lower-case digit clears the layout flag for good.
        tarnel_layout = tarnel_layout && is_upper_hex(c);
    }
    if (nibbles.size() % 2 != 0)
        throw InputError("the hex string has an odd number of digits (" + std::to_string(nibbles.size()) +
                         "): a program is whole bytes");
    LoadedProgram loaded{Form::hex, std::vector<std::uint8_t>(nibbles.size() / 2), {}};
    for (std::size_t i = 0; i < loaded.bytes.size(); ++i)
        loaded.bytes[i] = static_cast<std::uint8_t>(nibbles[2 * i] << 4 | nibbles[2 * i + 1]);
    check_program_size(loaded.bytes.size());
    if (!tarnel_layout)
        loaded.note = "tarnel writes the hex string in upper-case digits, without blanks or line breaks";
    return loaded;
}

}  // namespace

Form detect_form(std::span<const std::uint8_t> file) {
    // The object test repeats read_object's; hex needs a non-empty, even-sized, all upper-case
    // file, so a hex file with blanks or lower case is read as binary unless its form is given.
    if (starts_with(file, object_signature) && file.size() > object_signature.size() &&
        is_letter(file[object_signature.size()]))
        return Form::hp48;
    if (starts_with(file, transfer_signature)) return Form::ascii;
    if (!file.empty() && file.size() % 2 == 0 && std::all_of(file.begin(), file.end(), is_upper_hex)) return Form::hex;
    return Form::binary;
}

LoadedProgram read_program(std::span<const std::uint8_t> file, std::optional<Form> form) {
    // An empty file is refused before detection, so detect_form never sees one here.
    if (file.empty()) throw InputError("the file is empty: there is no program in it");
    switch (form.value_or(detect_form(file))) {
        case Form::hp48: return read_object(file);
        case Form::ascii: return read_transfer(file);
        case Form::hex: return read_hex(file);
        case Form::binary: break;
    }
    // A binary file's bytes are the program unchanged, checked only for size.
    check_program_size(file.size());
    return LoadedProgram{Form::binary, {file.begin(), file.end()}, {}};
}

}  // namespace tarnel::dis
