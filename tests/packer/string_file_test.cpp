// The layout of the TI-85 string file: title length, checksum, length limits and the bare form.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "packer/string_file.hpp"
#include "tests/packer/case_names.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
using zelmor::find_string_type;
using zelmor::fits_length_fields;

// The file put_string_file writes for the type letter, without header values.
Bytes string_file(char letter, std::string_view name, const Bytes& code) {
    // put_string_file is given 0 and 0 for its two header values and writes into a temporary file,
    // which is rewound and read back.
    std::FILE* file = std::tmpfile();
    if (file == nullptr) {
        ADD_FAILURE() << "no temporary file";
        return {};
    }
    // The result of find_string_type is dereferenced, so every letter these tests pass must be one
    // it knows.
    zelmor::put_string_file(file, *find_string_type(letter), 0, 0, name, code);
    EXPECT_EQ(std::ferror(file), 0);
    std::rewind(file);
    Bytes bytes;
    for (int c; (c = std::fgetc(file)) != EOF;) bytes.push_back(static_cast<std::uint8_t>(c));
    std::fclose(file);
    return bytes;
}

// The code and the title length t expected for it.
struct TitleCase {
    Bytes code;
    std::uint8_t t;
};

class TitleLength : public ::testing::TestWithParam<TitleCase> {};

// The cases: a zero at index 5 gives 6, and with no zero the count is size + 1; 255 bytes wrap 256
// to 0 and 300 bytes wrap 301 to 45.
TEST_P(TitleLength, CountsUpToAndIncludingTheFirstZeroModulo256) {
    EXPECT_EQ(zelmor::title_length(GetParam().code), GetParam().t);
}

INSTANTIATE_TEST_SUITE_P(Codes, TitleLength,
                         ::testing::Values(TitleCase{{'H', 'E', 'L', 'L', 'O', 0x00, 'X', 0x00}, 6},
                                           TitleCase{{0x00, 0x01}, 1}, TitleCase{{}, 1},
                                           TitleCase{{0x01, 0x02, 0x03}, 4}, TitleCase{Bytes(255, 0x41), 0},
                                           TitleCase{Bytes(300, 0x41), 45}),
                         [](const auto& info) {
                             // Appending the code size makes each instance's name readable in the
                             // test output.
                             return zelmor_test::case_name(info.index, "size" + std::to_string(info.param.code.size()));
                         });

TEST(StringFile, ChecksumWrapsAndAnEmptyNameHasNoBytes) {
    // With an empty name and type '0' the string equals the code, so the file is 67 + 0 + 300
    // bytes.
    const Bytes file = string_file('0', "", Bytes(300, 0xFF));
    ASSERT_EQ(file.size(), 367u);  // 67 + n + S
    const std::string signature(file.begin(), file.begin() + 10);
    EXPECT_EQ(signature, "**TI85**\x1A\x0C");
    EXPECT_EQ(file[10], 0x00);
    const std::string comment(file.begin() + 11, file.begin() + 53);
    EXPECT_EQ(comment, "Tolvar Z80 code stored as a string     U16");
    // 310 = n + S + 10; 4; 302; string; n = 0; 302; 300.
    const Bytes fields(file.begin() + 53, file.begin() + 65);
    // Every field is 16 bits, low byte first: 0x0136 = 310, 0x012E = 302 twice, 0x012C = 300.
    EXPECT_EQ(fields, (Bytes{0x36, 0x01, 0x04, 0x00, 0x2E, 0x01, 0x0C, 0x00, 0x2E, 0x01, 0x2C, 0x01}));
    EXPECT_EQ(Bytes(file.begin() + 65, file.end() - 2), Bytes(300, 0xFF));
    // 4 + 0x2E+1 + 12 + 0 + 0x2E+1 + 0x2C+1 + 300 * 255 = 76655 = 0x12B6F
    EXPECT_EQ(Bytes(file.end() - 2, file.end()), (Bytes{0x6F, 0x2B}));
}

TEST(StringFile, RefusesStringsBeyondTheSixteenBitLengthField) {
    // Name P, type 0: n + S + 10 = c + 11 may reach 0xFFFF.
    EXPECT_TRUE(fits_length_fields(*find_string_type('0'), 1, 65524));
    // n + S + 10 = 1 + 65524 + 10 = 65535, the largest value the field holds.
    const Bytes fits = string_file('0', "P", Bytes(65524, 0x01));
    ASSERT_EQ(fits.size(), 67u + 1u + 65524u);
    // Bytes 53 and 54 are that first length field.
    EXPECT_EQ(fits[53], 0xFF);
    EXPECT_EQ(fits[54], 0xFF);
    // One more code byte would make the field 65536.
    EXPECT_FALSE(fits_length_fields(*find_string_type('0'), 1, 65525));
    // Name ABCDEFGH, type U: c + 3 + 8 + 10.
    EXPECT_TRUE(fits_length_fields(*find_string_type('U'), 8, 65514));
    EXPECT_FALSE(fits_length_fields(*find_string_type('U'), 8, 65515));
}

TEST(StringFile, BareFormIsAZeroByteAndTheCodeOfAnySize) {
    // Type 'F' has no header, no checksum and no length limit, so a file of 70000 code bytes is
    // 70001 bytes long.
    EXPECT_EQ(string_file('F', "PROG", Bytes{0xC3, 0x01, 0x02}), (Bytes{0x00, 0xC3, 0x01, 0x02}));
    EXPECT_TRUE(fits_length_fields(*find_string_type('F'), 4, 70000));
    EXPECT_EQ(string_file('F', "PROG", Bytes(70000, 0x01)).size(), 70001u);
}

}  // namespace
