// The type letter, the values of type H and the names derived from the code file argument.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/fatal_error.hpp"
#include "packer/command_line.hpp"
#include "tests/packer/case_names.hpp"

namespace {

using zelmor::RunState;

struct TypeCase {
    // nullopt means no type argument at all, which gives the default 'U'.
    std::optional<std::string> argument;
    char type_letter;  // '\0': no valid type
};

class TypeLetter : public ::testing::TestWithParam<TypeCase> {};

TEST_P(TypeLetter, ChoosesTheTypeFromTheFirstCharacter) {
    const TypeCase& c = GetParam();
    RunState state;
    if (c.type_letter == '\0') {
        try {
            choose_type(state, c.argument);
            // Reached only when choose_type returned instead of throwing.
            ADD_FAILURE() << "accepted as a type";
        } catch (const toolchain::FatalError& error) {
            EXPECT_EQ(error.message, "\nNo valid type!\a\n\n");
        }
    } else {
        choose_type(state, c.argument);
        EXPECT_EQ(state.type_letter, c.type_letter);
    }
}

// Only the first character decides, and letters count in either case. 'tiny' is T and a leading
// space is U, while '1', 'x', '-u', an empty argument and the byte 0xE4 throw. The name uses
// "none" for nullopt, and case_name turns spaces and other bytes into '_'.
INSTANTIATE_TEST_SUITE_P(
    Letters, TypeLetter,
    ::testing::Values(TypeCase{std::nullopt, 'U'}, TypeCase{"0", '0'}, TypeCase{"4", '4'}, TypeCase{"L", 'L'},
                      TypeCase{"l", 'L'}, TypeCase{"F", 'F'}, TypeCase{"f", 'F'}, TypeCase{"T", 'T'},
                      TypeCase{"tiny", 'T'}, TypeCase{"C", 'C'}, TypeCase{"c", 'C'}, TypeCase{"H", 'H'},
                      TypeCase{"U", 'U'}, TypeCase{"u", 'U'}, TypeCase{" ", 'U'}, TypeCase{" 0", 'U'},
                      TypeCase{"x", '\0'}, TypeCase{"X", '\0'}, TypeCase{"1", '\0'}, TypeCase{"-u", '\0'},
                      TypeCase{"", '\0'}, TypeCase{"\xE4", '\0'}),
    [](const auto& info) { return zelmor_test::case_name(info.index, info.param.argument.value_or("none")); });

struct HeaderValueCase {
    std::string argument;
    std::uint16_t first_header_value;
    std::uint16_t second_header_value;
};

class TypeHValues : public ::testing::TestWithParam<HeaderValueCase> {};

TEST_P(TypeHValues, ReadsTwoHexValuesAfterALowerCaseH) {
    const HeaderValueCase& c = GetParam();
    RunState state;
    // Only a lowercase h reads values, so 'H8F,00' leaves both 0. Each value has at most two hex
    // digits. The second is read only after a comma that directly follows the first. A value left
    // unread keeps the 0 of a fresh RunState.
    choose_type(state, c.argument);
    EXPECT_EQ(state.type_letter, 'H');
    EXPECT_EQ(state.first_header_value, c.first_header_value);
    EXPECT_EQ(state.second_header_value, c.second_header_value);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, TypeHValues,
    ::testing::Values(HeaderValueCase{"h8f,0", 0x8F, 0x00}, HeaderValueCase{"H8F,00", 0x00, 0x00},
                      HeaderValueCase{"h8F", 0x8F, 0x00}, HeaderValueCase{"hff,7E", 0xFF, 0x7E},
                      HeaderValueCase{"h", 0x00, 0x00},
                      // two digits at most: the third does not match the comma
                      HeaderValueCase{"h123,45", 0x12, 0x00},
                      // first_header_value unread stops the reading, so second_header_value is not read either
                      HeaderValueCase{"h,45", 0x00, 0x00}, HeaderValueCase{"hg1,45", 0x00, 0x00},
                      // white space before a number is skipped, as formatted input does
                      HeaderValueCase{"h 1, 2", 0x01, 0x02}),
    [](const auto& info) { return zelmor_test::case_name(info.index, info.param.argument); });

struct NameCase {
    std::string code_argument;
    std::string code_file;
    std::string code_file_label;
    std::string string_file_name;
    std::string listing_name;
    std::string variable;
};

class FileNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNames, DeriveFromTheLastPathComponent) {
    const NameCase& c = GetParam();
    RunState state;
    // The listing and string file names replace the text after the last dot of the last path
    // component, or are added when it has none, as 'PROG' gives 'PROG.LST'. A dot in a folder such
    // as v1.2 does not count, and '\\' separates folders too. The new extensions are upper case
    // whatever the input's case. The label gains a '.' only when the component has no dot.
    derive_names(state, c.code_argument);
    EXPECT_EQ(state.code_file.path, c.code_file);
    EXPECT_EQ(state.code_file_label, c.code_file_label);
    EXPECT_EQ(state.string_file_name, c.string_file_name);
    EXPECT_EQ(state.listing_name, c.listing_name);
    // variable_name takes the argument itself and keeps the last component up to its first dot,
    // cut to 8 characters. So 'GAME.V2.BIN' gives GAME, 'ABCDEFGHIJ' gives ABCDEFGH, and '.ab'
    // gives an empty name.
    EXPECT_EQ(zelmor::variable_name(c.code_argument), c.variable);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, FileNames,
    ::testing::Values(
        NameCase{"PROG", "PROG", "PROG.", "PROG.85S", "PROG.LST", "PROG"},
        NameCase{"PROG.BIN", "PROG.BIN", "PROG.BIN", "PROG.85S", "PROG.LST", "PROG"},
        NameCase{"PROG.Z8", "PROG.Z8", "PROG.Z8", "PROG.85S", "PROG.LST", "PROG"},
        NameCase{"AB.C", "AB.C", "AB.C", "AB.85S", "AB.LST", "AB"},
        NameCase{"x.y.bin", "x.y.bin", "x.y.bin", "x.y.85S", "x.y.LST", "x"},
        NameCase{"x.", "x.", "x.", "x.85S", "x.LST", "x"},
        NameCase{"v2.0/x.", "v2.0/x.", "v2.0/x.", "v2.0/x.85S", "v2.0/x.LST", "x"},
        NameCase{"ABCDEFGHIJ.BIN", "ABCDEFGHIJ.BIN", "ABCDEFGHIJ.BIN", "ABCDEFGHIJ.85S", "ABCDEFGHIJ.LST", "ABCDEFGH"},
        NameCase{"ABCDEFGHIJ", "ABCDEFGHIJ", "ABCDEFGHIJ.", "ABCDEFGHIJ.85S", "ABCDEFGHIJ.LST", "ABCDEFGH"},
        NameCase{"prog.bin", "prog.bin", "prog.bin", "prog.85S", "prog.LST", "prog"},
        NameCase{"build/prog.bin", "build/prog.bin", "build/prog.bin", "build/prog.85S", "build/prog.LST", "prog"},
        NameCase{"A.B", "A.B", "A.B", "A.85S", "A.LST", "A"},
        NameCase{"x/A.B", "x/A.B", "x/A.B", "x/A.85S", "x/A.LST", "A"},
        NameCase{"v1.2/PROG", "v1.2/PROG", "v1.2/PROG.", "v1.2/PROG.85S", "v1.2/PROG.LST", "PROG"},
        NameCase{"dos\\GAME.BIN", "dos\\GAME.BIN", "dos\\GAME.BIN", "dos\\GAME.85S", "dos\\GAME.LST", "GAME"},
        NameCase{"GAME.V2.BIN", "GAME.V2.BIN", "GAME.V2.BIN", "GAME.V2.85S", "GAME.V2.LST", "GAME"},
        NameCase{".ab", ".ab", ".ab", ".85S", ".LST", ""}),
    [](const auto& info) { return zelmor_test::case_name(info.index, info.param.code_argument); });

}  // namespace
