// The type letters of the packer: what the usage text says of each, whether the shell needs the
// address table behind the code, and the header bytes that start the string. Everything
// type-specific is read from this table.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zelmor {

// Where one header byte of the string comes from.
enum class HeaderSource : std::uint8_t {
    literal,             // the byte `value`
    title_length,        // the code's title length, see title_length()
    first_header_value,  // the two values the user gave with type H
    second_header_value,
};

struct HeaderByte {
    HeaderSource source;
    std::uint8_t value;
};

struct StringType {
    char letter;                 // upper case
    std::string_view usage_key;  // how the usage text writes the letter
    std::string_view description;
    bool address_table;  // the shell relocates the code: append the table first
    bool ti85_file;      // false for the bare form: header and code only
    std::span<const HeaderByte> header;
};

// Every type, in the order of the usage text.
std::span<const StringType> string_types();

// The row of a type letter (upper case), or nullptr when the letter is no type.
const StringType* find_string_type(char type_letter);

}  // namespace zelmor
