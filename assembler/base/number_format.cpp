/*
 * Turns integers into digit text: format_number fills a zero-padded field of fixed width from its
 * right end, while decimal_digits writes digits backwards from the end of a ten-character room.
 */
#include "assembler/base/number_format.hpp"

namespace tarnel {

char* format_number(char* buffer, std::int32_t value, std::uint16_t radix, std::uint16_t width) {
    static constexpr char digits[] = "0123456789ABCDEF";
    buffer[width] = '\0';
    int position = width - 1;
    // For example, 0x2A4 with radix 16 and width 2 gives "A4", because the higher digits find no
    // room.
    for (; position >= 0 && value > 0; --position) {
        buffer[position] = digits[value % radix];
        value /= radix;
    }
    for (; position >= 0; --position) buffer[position] = '0';
    return buffer;
}

std::string_view decimal_digits(DecimalRoom& room, std::uint32_t value) {
    std::size_t start = room.size();
    do {
        // Ten characters are enough, since a 32-bit unsigned value has at most ten decimal digits.
        room[--start] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return {room.data() + start, room.size() - start};
}

void append_decimal(std::string& text, std::uint32_t value) {
    DecimalRoom room;
    text.append(decimal_digits(room, value));
}

}  // namespace tarnel
