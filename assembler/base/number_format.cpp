#include "base/number_format.hpp"

namespace tarnel {

char* format_number(char* buffer, std::int32_t value, std::uint16_t radix, std::uint16_t width) {
    static constexpr char digits[] = "0123456789ABCDEF";
    buffer[width] = '\0';
    int position = width - 1;
    for (; position >= 0 && value > 0; --position) {
        buffer[position] = digits[value % radix];
        value /= radix;
    }
    for (; position >= 0; --position) buffer[position] = '0';
    return buffer;
}

void append_decimal(std::string& text, std::uint32_t value) {
    char digits[10];
    std::size_t start = sizeof digits;
    do {
        digits[--start] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    text.append(digits + start, sizeof digits - start);
}

}  // namespace tarnel
