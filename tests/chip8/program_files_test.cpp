// Reading the four file formats: the program bytes, the note when the writer would write the file
// otherwise, the format told by the first bytes, and a clear message for every damaged file; and
// what the writers write reads back as it was.
#include "chip8/program_files.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "chip8/address_space.hpp"

namespace chip8::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The text's characters as bytes, with no terminating zero.
Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Appends the second byte list to the first, so that file images can be built from parts.
Bytes operator+(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// An HP48 binary object's 13 header bytes with this letter and these last three bytes, which
// hold the prolog's last nibble and the five of the length field.
Bytes object_header(char letter, std::initializer_list<std::uint8_t> length_bytes) {
    // The seven characters "HPHP48-" and the letter, the prolog bytes 0x2C 0x2A, then the three
    // given bytes: 13 bytes in all.
    return bytes_of(std::string("HPHP48-") + letter) + Bytes{0x2C, 0x2A} + Bytes(length_bytes);
}

// The target file an end-to-end case of the assembler expects.
Bytes case_target(const std::string& case_name) {
    // Read in binary mode so that the file's CR LF and every other byte come back unchanged.
    std::ifstream file(std::string(ASSEMBLER_CASES_DIR) + "/" + case_name + "/expected.target", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// One readable file: the format asked for, if any, the format it should be read as, the program
// bytes and whether a note is expected.
struct ReadCase {
    const char* name;
    Bytes file;
    std::optional<FileFormat> format;  // as asked; none to tell it by the first bytes
    FileFormat read_as;
    Bytes program;
    bool note;
};

// Counts from first to last inclusive. b is unsigned int, so the loop still ends when last is 255.
Bytes counting(std::uint8_t first, std::uint8_t last) {
    Bytes bytes;
    for (unsigned b = first; b <= last; ++b) bytes.push_back(static_cast<std::uint8_t>(b));
    return bytes;
}

// By that rule a 2-byte program has 9 nibbles. In 0x90 the low 0 ends the prolog and the high 9 is
// the length's low nibble, so 0x50 means 5 nibbles and no program.
TEST(ProgramFiles, ReadsEachFormat) {
    // The object length is 2 x size + 5 nibbles, low nibble first after the prolog's last 0.
    const ReadCase cases[] = {
        {"raw binary", {0x00, 0xE0, 0x12}, {}, FileFormat::binary, {0x00, 0xE0, 0x12}, false},
        {"HP48 object",
         object_header('C', {0x90, 0x00, 0x00}) + Bytes{0x00, 0xE0},
         {},
         FileFormat::hp48,
         {0x00, 0xE0},
         false},
        {"HP48 object, empty program", object_header('C', {0x50, 0x00, 0x00}), {}, FileFormat::hp48, {}, false},
        {"HP48 object of revision E",
         object_header('E', {0x90, 0x00, 0x00}) + Bytes{0x00, 0xE0},
         {},
         FileFormat::hp48,
         {0x00, 0xE0},
         true},
        {"ASCII transfer, 26 bytes",
         case_target("p2-target-ascii-26"),
         {},
         FileFormat::ascii,
         Bytes{0x3A} + counting(1, 25),
         false},
        {"ASCII transfer, a line break before the checksum",
         case_target("p2-target-ascii-27"),
         {},
         FileFormat::ascii,
         Bytes{0x3A} + counting(1, 26),
         false},
        {"ASCII transfer, empty program",
         bytes_of("%%HP: T(3)A(R)F(.);\r\n\"C2A2050000FB7C\""),
         {},
         FileFormat::ascii,
         {},
         false},
        {"ASCII transfer with LF and lower case",
         bytes_of("%%HP: T(3)A(R)F(.);\n\"c2a2050000fb7c\"\n"),
         {},
         FileFormat::ascii,
         {},
         true},
        {"hex string", bytes_of("00E0A2"), {}, FileFormat::hex, {0x00, 0xE0, 0xA2}, false},
        {"hex string as asked, lower case on lines",
         bytes_of("00e0\na2\n"),
         FileFormat::hex,
         FileFormat::hex,
         {0x00, 0xE0, 0xA2},
         true},
        {"hex digits read raw as asked", bytes_of("00E0"), FileFormat::binary, FileFormat::binary, bytes_of("00E0"),
         false},
        {"the largest program",
         Bytes(largest_program, 0x12),
         {},
         FileFormat::binary,
         Bytes(largest_program, 0x12),
         false},
    };
    // Each case is read with the format it asks for, or with the format detected from its first
    // bytes when it asks for none.
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadedProgram loaded = read_program(c.file, c.format);
        EXPECT_EQ(loaded.format, c.read_as);
        EXPECT_EQ(loaded.bytes, c.program);
        // A note is expected only where the file differs from what the writer would write:
        // revision E, LF and lower case in a transfer, and lower case on lines in hex.
        EXPECT_EQ(!loaded.note.empty(), c.note) << loaded.note;
    }
}

// Formats are told only by exact prefixes. "HPHP48-" needs a following capital letter, "%%HP"
// needs its colon, and hex needs an even number of upper-case digits and nothing else. Everything
// else is binary, even "00e0", which the hex reader accepts when asked for hex.
TEST(ProgramFiles, TellsTheFormatByTheFirstBytes) {
    const std::pair<Bytes, FileFormat> cases[] = {
        {bytes_of("HPHP48-C"), FileFormat::hp48},   {bytes_of("HPHP48-X,*"), FileFormat::hp48},
        {bytes_of("HPHP48-c"), FileFormat::binary}, {bytes_of("HPHP48-"), FileFormat::binary},
        {bytes_of("%%HP:"), FileFormat::ascii},     {bytes_of("%%HP"), FileFormat::binary},
        {bytes_of("00E0"), FileFormat::hex},        {bytes_of("0E0"), FileFormat::binary},
        {bytes_of("00e0"), FileFormat::binary},     {bytes_of("00E0\n"), FileFormat::binary},
        {Bytes{0x00, 0xE0}, FileFormat::binary},
    };
    for (const auto& [file, format] : cases)
        EXPECT_EQ(detect_format(file), format) << std::string(file.begin(), file.end());
}

// A file that must be refused, the format asked for, if any, and the exact message expected.
struct DamagedCase {
    const char* name;
    Bytes file;
    std::optional<FileFormat> format;
    const char* message;
};

// In the 3,584-byte object, the bytes 0x50 0xC0 0x01 give the nibbles 5, 0, C, 1, 0, read low
// first as #01C05 = 7173 = 2 x 3584 + 5. The truncated object's 0xD0 gives 13 nibbles, so (13 - 5)
// / 2 = 4 bytes. The wrong checksum file differs from the good empty transfer only in its last
// digit.
TEST(ProgramFiles, RefusesDamagedFilesWithAClearMessage) {
    const DamagedCase cases[] = {
        {"empty file", {}, {}, "the file is empty: there is no program in it"},
        {"truncated object",
         object_header('C', {0xD0, 0x00, 0x00}) + Bytes{0x00, 0xE0},
         {},
         "the length field says 13 nibbles, a program of 4 bytes, but 2 bytes follow the header: the object is cut "
         "short"},
        {"object header cut short",
         bytes_of("HPHP48-C") + Bytes{0x2C, 0x2A},
         {},
         "the HP48 object is cut short: 10 bytes, fewer than its 13 byte header"},
        {"object longer than its length field",
         object_header('C', {0x90, 0x00, 0x00}) + Bytes{0x00, 0xE0, 0x00},
         {},
         "the length field says 9 nibbles, a program of 2 bytes, but 3 bytes follow the header"},
        {"odd length field",
         object_header('C', {0x80, 0x00, 0x00}),
         {},
         "the length field says 8 nibbles, an odd number of program nibbles: a program is whole bytes"},
        {"length field below its own size",
         object_header('C', {0x30, 0x00, 0x00}),
         {},
         "the length field says 3 nibbles, fewer than its own 5"},
        {"object that is no string",
         bytes_of("HPHP48-C") + Bytes{0x2C, 0x2B, 0x90, 0x00, 0x00, 0x00, 0xE0},
         {},
         "the HP48 object is no string: its prolog is #02B2C, a string's is #02A2C"},
        {"object of 3,584 bytes",
         object_header('C', {0x50, 0xC0, 0x01}) + Bytes(3584, 0),
         {},
         "the program is 3584 bytes long; tarnel fills at most 3583 bytes (#200 to #FFE)"},
        {"raw binary of 3,584 bytes",
         Bytes(3584, 0x12),
         {},
         "the program is 3584 bytes long; tarnel fills at most 3583 bytes (#200 to #FFE)"},
        {"wrong checksum",
         bytes_of("%%HP: T(3)A(R)F(.);\r\n\"C2A2050000FB7D\""),
         {},
         "checksum mismatch: the file says #D7BF, its contents give #C7BF: the file was damaged in transfer"},
        {"odd number of nibbles in a transfer",
         bytes_of("%%HP: T(3)A(R)F(.);\r\n\"C2A206000011140\""),
         {},
         "the HP48 string's header is followed by an odd number of nibbles (1): a program is whole bytes"},
        {"transfer without closing quote",
         bytes_of("%%HP: T(3)A(R)F(.);\r\n\"C2A2050000FB7C"),
         {},
         "no closing quote: the transfer is cut short"},
        {"transfer without opening quote",
         bytes_of("%%HP: T(3)A(R)F(.);\r\nC2A2050000FB7C"),
         {},
         "no opening quote after the \"%%HP:\" line"},
        {"transfer with a stray letter",
         bytes_of("%%HP: T(3)A(R)F(.);\r\n\"C2A2G50000FB7C\""),
         {},
         "'G' on line 2 is no hex digit"},
        {"transfer with text after it",
         bytes_of("%%HP: T(3)A(R)F(.);\r\n\"C2A2050000FB7C\"\r\nx"),
         {},
         "text after the closing quote, on line 3"},
        {"transfer too short for its header",
         bytes_of("%%HP:\n\"C2A2\""),
         {},
         "the transfer holds 4 hex digits, fewer than the 14 of an HP48 string's header and checksum"},
        {"hex string of odd length", bytes_of("ABC"), FileFormat::hex,
         "the hex string has an odd number of digits (3): a program is whole bytes"},
        {"hex string with a stray byte", Bytes{'0', 0x07}, FileFormat::hex, "byte #07 at byte 1 is no hex digit"},
        {"raw file read as an object", Bytes{0x00, 0xE0}, FileFormat::hp48,
         "it does not begin with \"HPHP48-\" and a letter: no HP48 binary object"},
        {"raw file read as a transfer", Bytes{0x00, 0xE0}, FileFormat::ascii,
         "it does not begin with a \"%%HP:\" line: no HP48 ASCII transfer"},
    };
    // Each damaged file must make read_program throw FormatError with exactly the expected text;
    // any other exception escapes the catch and fails the test.
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            read_program(c.file, c.format);
            ADD_FAILURE() << "read without an error";
        } catch (const FormatError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

// The writer's file of a program reads back as that program, in the format its first bytes show,
// without a note. The sizes put the transfer's line breaks before, at and after its last digit.
TEST(ProgramFiles, WhatTheWritersWriteReadsBack) {
    // largest_program is the largest size read_program accepts, the 3583 bytes from #200 to #FFE.
    const std::size_t sizes[] = {0, 1, 26, 27, 60, largest_program};
    // Every format row is written at every size.
    for (const FileFormatRow& row : file_format_rows)
        for (const std::size_t size : sizes) {
            SCOPED_TRACE(std::string(row.name) + ", " + std::to_string(size) + " bytes");
            Bytes program(size);
            // The bytes change with i (0xA5, 0xCA, 0xEF and so on), so a misplaced or dropped byte
            // changes the program read back.
            for (std::size_t i = 0; i < size; ++i) program[i] = static_cast<std::uint8_t>(i * 37 + 0xA5);
            const Bytes file = write_program(program, row.format);
            if (file.empty()) {
                // Only the formats without a header write nothing, and only for no program.
                EXPECT_EQ(size, 0u);
                EXPECT_TRUE(row.format == FileFormat::binary || row.format == FileFormat::hex);
                continue;
            }
            // detect_format must tell each written file's format, so every writer's output has to
            // pass the prefix rules tested above.
            EXPECT_EQ(detect_format(file), row.format);
            // Read with no format given, so the read also goes through detection.
            const LoadedProgram loaded = read_program(file);
            EXPECT_EQ(loaded.bytes, program);
            EXPECT_EQ(loaded.note, "");
        }
}

}  // namespace
}  // namespace chip8::testing
