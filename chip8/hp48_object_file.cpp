/*
 * Reads and writes the HP48 binary object format. A file has seven bytes of signature, one letter,
 * then five bytes packing the string's 20-bit prolog and 20-bit length field low nibble first,
 * then the program's bytes. Reading unpacks the two fields, has check_string_header compare them
 * with the bytes that follow and checks the size. Any letter other than C is accepted but noted.
 */
#include "chip8/hp48_object_file.hpp"

#include <string>
#include <string_view>

#include "chip8/format_checks.hpp"
#include "chip8/hp48_string.hpp"
#include "chip8/number_text.hpp"

namespace chip8 {
namespace {

constexpr std::string_view signature = "HPHP48-";
constexpr char written_letter = 'C';
// 7 signature bytes, 1 letter and 5 bytes, which hold the 10 header nibbles.
constexpr std::size_t header_size = 13;  // the signature, its letter, the string's prolog and length

bool is_letter(std::uint8_t c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

bool is_hp48_object(std::span<const std::uint8_t> file) {
    // Needs at least eight bytes, so the letter at index 7 exists; read_hp48_object then demands
    // the full 13.
    return starts_with(file, signature) && file.size() > signature.size() && is_letter(file[signature.size()]);
}

LoadedProgram read_hp48_object(std::span<const std::uint8_t> file) {
    if (!is_hp48_object(file))
        throw FormatError("it does not begin with \"HPHP48-\" and a letter: no HP48 binary object");
    if (file.size() < header_size)
        throw FormatError("the HP48 object is cut short: " + count_text(file.size(), "bytes") + ", fewer than its " +
                          count_text(header_size, "byte") + " header");
    // The prolog is bytes 8 and 9 plus the low nibble of byte 10: for a string, 2C 2A and a low
    // nibble of 0 give 0x02A2C.
    const std::uint32_t prolog = file[8] | file[9] << 8 | (file[10] & 0xFu) << 16;
    // The length starts in the high nibble of byte 10; for a 2-byte program it is 2*2+5 = 9, so
    // byte 10 is 0x90 and bytes 11 and 12 are zero.
    const std::uint32_t length = file[10] >> 4 | file[11] << 4 | file[12] << 12;
    const std::span<const std::uint8_t> program = file.subspan(header_size);
    // Passes nibbles, not bytes, because the length field counts nibbles.
    check_string_header(prolog, length, 2 * program.size());
    check_program_size(program.size());
    LoadedProgram loaded{FileFormat::hp48, {program.begin(), program.end()}, {}};
    // Any capital letter passes is_hp48_object; only the letter tarnel writes itself goes without
    // a note.
    if (file[7] != written_letter)
        loaded.note = std::string("the header says HPHP48-") + static_cast<char>(file[7]) + ", tarnel writes HPHP48-" +
                      written_letter;
    return loaded;
}

std::vector<std::uint8_t> write_hp48_object(std::span<const std::uint8_t> program) {
    std::vector<std::uint8_t> file(signature.begin(), signature.end());
    file.push_back(written_letter);
    // Five bytes holding the prolog and the length for this program, the same packing that
    // read_hp48_object unpacks.
    const auto header = string_header(program.size());
    file.insert(file.end(), header.begin(), header.end());
    file.insert(file.end(), program.begin(), program.end());
    return file;
}

}  // namespace chip8
