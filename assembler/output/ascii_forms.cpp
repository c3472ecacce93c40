// The two text forms: the HP48 ASCII transfer file with its nibble checksum, and the hex string.
#include <cstdio>

#include "base/checked_output.hpp"
#include "base/number_format.hpp"
#include "output/target_forms.hpp"

namespace tarnel {
namespace {

constexpr int bytes_per_line = 32;

// The HP48 nibble checksum step; over whole bytes, low nibble first, it is CRC-16/KERMIT.
std::uint16_t fold_nibble(std::uint16_t crc, unsigned nibble) {
    return static_cast<std::uint16_t>((crc >> 4) ^ (((crc ^ nibble) & 0xFu) * 0x1081u));
}

void write_line_break(std::FILE* target) { checked_print(target, "\r\n"); }

}  // namespace

void put_ascii_byte(std::FILE* target, bool low_nibble_first, std::uint16_t& crc, std::uint8_t byte) {
    // The HP48 reads its objects low nibble first, so its digits come in that order too.
    const unsigned digits_value = low_nibble_first ? ((byte & 0xFu) << 4) | (byte >> 4) : byte;
    char digits[3];
    checked_print(target, "%s", format_number(digits, static_cast<std::int32_t>(digits_value), 16, 2));
    crc = fold_nibble(crc, byte & 0xFu);
    crc = fold_nibble(crc, byte >> 4);
}

void write_ascii_transfer(std::FILE* target, const MemoryImage& image, std::int32_t start, std::int32_t end) {
    checked_print(target, "%s", "%%HP: T(3)A(R)F(.);");
    write_line_break(target);
    checked_print(target, "\"");
    std::uint16_t crc = 0;
    for (const std::uint8_t byte : object_header(start, end)) put_ascii_byte(target, true, crc, byte);
    const auto header_size = static_cast<std::int32_t>(ObjectHeader{}.size());
    for (std::int32_t address = start; address < end; ++address) {
        put_ascii_byte(target, true, crc, image.at(address));
        if ((address - start + header_size + 1) % bytes_per_line == 0) write_line_break(target);
    }
    char digit[2];
    for (int i = 0; i < 4; ++i) checked_print(target, "%s", format_number(digit, (crc >> (4 * i)) & 0xF, 16, 1));
    checked_print(target, "\"");
}

void write_hex_string(std::FILE* target, const MemoryImage& image, std::int32_t start, std::int32_t end) {
    std::uint16_t crc = 0;  // computed but not part of this form
    for (std::int32_t address = start; address < end; ++address) put_ascii_byte(target, false, crc, image.at(address));
}

}  // namespace tarnel
