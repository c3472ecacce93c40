/*
 * Builds the constant table of packer string types, one row per type letter with its usage key,
 * description, address-table and file-form flags, and a header recipe. Each recipe is an array of
 * HeaderByte: a literal byte, or a placeholder that is filled in when the file is written, from
 * the code's title length or from one of the two values given with type H. string_types() hands
 * out the whole table, and find_string_type() scans it for one letter.
 */
#include "packer/string_types.hpp"

#include <array>

namespace zelmor {
namespace {

// Wraps a fixed byte. The title placeholder carries value 0 only to fill the field, since its byte
// comes from the code.
constexpr HeaderByte lit(std::uint8_t value) { return {HeaderSource::literal, value}; }
constexpr HeaderByte title{HeaderSource::title_length, 0};

// Types with this empty recipe put no header bytes in front of the code.
constexpr std::array<HeaderByte, 0> no_header{};
// Two literal bytes, then the title length written twice.
constexpr std::array kelvo_header{lit(0x00), lit(0xFD), title, title};
constexpr std::array library_header{lit(0x00), lit(0x90)};
constexpr std::array function_header{lit(0x00)};
constexpr std::array notepad_header{lit(0x00), lit(0xEF)};
constexpr std::array chip8_header{lit(0x00), lit(0x09)};
// Both bytes come from the values the user gave with H. The value fields are ignored.
constexpr std::array user_header{HeaderByte{HeaderSource::first_header_value, 0},
                                 HeaderByte{HeaderSource::second_header_value, 0}};
constexpr std::array tolvar_header{lit(0x00), lit(0xF8), title};

// Rows are in the order of the usage text and letters are upper case. Only 'F' has ti85_file
// false, and only L, F and U need the address table.
constexpr std::array<StringType, 8> types{{
    {'0', "0", "generate plain .85S", false, true, no_header},
    {'4', "4", "save as Kelvo 4.0 file", false, true, kelvo_header},
    {'L', "l", "make an Tolvar fake-library string", true, true, library_header},
    {'F', "f", "generate Tolvar function string", true, false, function_header},
    {'T', "t", "generate a string useable by notepad", false, true, notepad_header},
    {'C', "c", "generate CHIP8 string", false, true, chip8_header},
    {'H', "hxx,xx", "make a plain .85S with header $xx,$xx", false, true, user_header},
    {'U', "u", "Tolvar 1.5 string!", true, true, tolvar_header},
}};

}  // namespace

// The span views a namespace-scope constexpr array, so it and the pointers from find_string_type
// stay valid for the whole run.
std::span<const StringType> string_types() { return types; }

// A linear scan over the eight rows. The comparison is exact, so a lower-case letter such as 'f'
// finds nothing and returns nullptr.
const StringType* find_string_type(char type_letter) {
    for (const StringType& type : types) {
        if (type.letter == type_letter) return &type;
    }
    return nullptr;
}

}  // namespace zelmor
