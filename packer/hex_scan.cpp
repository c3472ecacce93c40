#include "packer/hex_scan.hpp"

namespace zelmor {
namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::uint32_t> scan_hex(std::string_view text, std::size_t& pos, std::size_t width) {
    while (pos < text.size() && is_blank(text[pos])) ++pos;
    auto next = [&]() { return pos < text.size() && width > 0 ? text[pos] : '\0'; };
    auto take = [&]() {
        ++pos;
        --width;
    };

    bool negative = false;
    if (next() == '+' || next() == '-') {
        negative = next() == '-';
        take();
    }
    bool any_digit = false;
    if (next() == '0') {
        // The zero of a 0x prefix is a digit in its own right.
        any_digit = true;
        take();
        if (next() == 'x' || next() == 'X') take();
    }
    std::uint64_t value = 0;
    bool overflow = false;
    for (int digit = hex_digit(next()); digit >= 0; digit = hex_digit(next())) {
        any_digit = true;
        if (value > (std::numeric_limits<std::uint64_t>::max() >> 4)) overflow = true;
        value = (value << 4) | static_cast<std::uint64_t>(digit);
        take();
    }
    if (!any_digit) return std::nullopt;
    if (overflow)
        value = std::numeric_limits<std::uint64_t>::max();
    else if (negative)
        value = 0 - value;  // strtoul negates in unsigned arithmetic
    return static_cast<std::uint32_t>(value);
}

}  // namespace zelmor
