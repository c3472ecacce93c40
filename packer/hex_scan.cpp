#include "packer/hex_scan.hpp"

#include <algorithm>
#include <array>

namespace zelmor {
namespace {

constexpr int not_hex = -1;

// Each character's hex digit value, or not_hex: one look-up per character of a long label table.
constexpr std::array<signed char, 256> hex_digits = [] {
    std::array<signed char, 256> digits{};
    digits.fill(not_hex);
    for (int c = '0'; c <= '9'; ++c) digits[static_cast<std::size_t>(c)] = static_cast<signed char>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) digits[static_cast<std::size_t>(c)] = static_cast<signed char>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c) digits[static_cast<std::size_t>(c)] = static_cast<signed char>(c - 'A' + 10);
    return digits;
}();

int hex_digit(char c) { return hex_digits[static_cast<unsigned char>(c)]; }

}  // namespace

std::optional<std::uint32_t> scan_hex(std::string_view text, std::size_t& pos, std::size_t width) {
    while (pos < text.size() && is_blank(text[pos])) ++pos;
    // The width counts from the first character that is no white space.
    const std::size_t end = pos + std::min(width, text.size() - pos);
    auto next = [&]() { return pos < end ? text[pos] : '\0'; };

    bool negative = false;
    if (next() == '+' || next() == '-') {
        negative = next() == '-';
        ++pos;
    }
    bool any_digit = false;
    if (next() == '0') {
        // The zero of a 0x prefix is a digit in its own right.
        any_digit = true;
        ++pos;
        if (next() == 'x' || next() == 'X') ++pos;
    }
    std::uint64_t value = 0;
    bool overflow = false;
    for (int digit; pos < end && (digit = hex_digit(text[pos])) != not_hex; ++pos) {
        any_digit = true;
        if (value > (std::numeric_limits<std::uint64_t>::max() >> 4)) overflow = true;
        value = (value << 4) | static_cast<std::uint64_t>(digit);
    }
    if (!any_digit) return std::nullopt;
    if (overflow)
        value = std::numeric_limits<std::uint64_t>::max();
    else if (negative)
        value = 0 - value;  // strtoul negates in unsigned arithmetic
    return static_cast<std::uint32_t>(value);
}

}  // namespace zelmor
