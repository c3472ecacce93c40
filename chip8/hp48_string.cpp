/*
 * Builds, checks and unpacks the HP48 string header shared by both HP48 formats, and converts
 * between bytes and nibbles in the HP48's low-nibble-first order. string_header packs the prolog
 * and the length field into bytes. check_string_header validates the two fields once a reader has
 * extracted them. field_value reads a five-nibble field from a nibble list.
 */
#include "chip8/hp48_string.hpp"

#include <string>

#include "chip8/number_text.hpp"
#include "chip8/program_files.hpp"

namespace chip8 {
namespace {

constexpr std::uint32_t length_field_nibbles = 5;  // the length counts its own nibbles too

}  // namespace

std::array<std::uint8_t, 5> string_header(std::size_t program_bytes) {
    // A 3-byte program gives 2*3+5 = 11 nibbles, 0x0000B.
    const auto nibbles = static_cast<std::uint32_t>(2 * program_bytes + length_field_nibbles);
    // The prolog takes 20 bits and the length the next 20, packed low nibble first; for that
    // 3-byte program the header is 2C 2A B0 00 00.
    return {static_cast<std::uint8_t>(string_prolog & 0xFF), static_cast<std::uint8_t>(string_prolog >> 8 & 0xFF),
            static_cast<std::uint8_t>((string_prolog >> 16 & 0xF) | (nibbles & 0xF) << 4),
            static_cast<std::uint8_t>(nibbles >> 4 & 0xFF), static_cast<std::uint8_t>(nibbles >> 12 & 0xFF)};
}

void check_string_header(std::uint32_t prolog, std::uint32_t length, std::size_t program_nibbles) {
    // Checks run from the cheapest down, and the first failure is the one reported.
    if (prolog != string_prolog)
        throw FormatError("the HP48 object is no string: its prolog is " + hex_text(prolog, 5) + ", a string's is " +
                          hex_text(string_prolog, 5));
    // The readers always pass twice a byte count here, so this is even unless some other caller
    // passes an odd count.
    if (program_nibbles % 2 != 0)
        throw FormatError("the HP48 string's header is followed by an odd number of nibbles (" +
                          std::to_string(program_nibbles) + "): a program is whole bytes");
    const std::string stated = "the length field says " + count_text(length, "nibbles");
    // Guards the subtraction below, which would wrap below zero for a length under 5.
    if (length < length_field_nibbles) throw FormatError(stated + ", fewer than its own 5");
    const std::uint32_t stated_nibbles = length - length_field_nibbles;
    if (stated_nibbles % 2 != 0)
        throw FormatError(stated + ", an odd number of program nibbles: a program is whole bytes");
    // A length of 9 with 6 nibbles after the header reads as "a program of 2 bytes, but 3 bytes
    // follow"; only the shorter case adds "cut short".
    if (stated_nibbles != program_nibbles)
        throw FormatError(stated + ", a program of " + count_text(stated_nibbles / 2, "bytes") + ", but " +
                          count_text(program_nibbles / 2, "bytes") + " follow the header" +
                          (program_nibbles < stated_nibbles ? ": the object is cut short" : ""));
}

std::vector<std::uint8_t> nibbles_of_bytes(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> nibbles;
    nibbles.reserve(2 * bytes.size());
    for (const std::uint8_t byte : bytes) {
        // 0x3F becomes nibbles F then 3, the order the HP48 keeps in memory.
        nibbles.push_back(byte & 0xF);
        nibbles.push_back(byte >> 4);
    }
    return nibbles;
}

std::vector<std::uint8_t> bytes_of_nibbles(std::span<const std::uint8_t> nibbles) {
    // An odd trailing nibble is dropped by the halving; callers check the parity beforehand.
    std::vector<std::uint8_t> bytes(nibbles.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(nibbles[2 * i] | nibbles[2 * i + 1] << 4);
    return bytes;
}

std::uint32_t field_value(std::span<const std::uint8_t> nibbles, std::size_t first) {
    std::uint32_t value = 0;
    // Needs first+5 nibbles to exist; nibbles C, 2, A, 2, 0 give 0x02A2C.
    for (std::size_t i = 0; i < 5; ++i) value |= static_cast<std::uint32_t>(nibbles[first + i]) << (4 * i);
    return value;
}

}  // namespace chip8
