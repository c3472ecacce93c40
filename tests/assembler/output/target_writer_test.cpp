// The four file formats, the HP48 object header and the nibble checksum.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assembler/base/fatal.hpp"
#include "assembler/base/option_symbols.hpp"
#include "assembler/output/target_writer.hpp"
#include "chip8/address_space.hpp"
#include "chip8/hp48_checksum.hpp"
#include "common/file_handle.hpp"
#include "tests/assembler/test_support.hpp"

namespace tarnel {
namespace {

enum class Format { binary_object, ascii_transfer, raw_binary, hex_string };

// CRC-16/KERMIT bit by bit: the reflected polynomial 0x8408, initial value 0, no final XOR.
std::uint16_t kermit(const std::string& bytes) {
    std::uint16_t crc = 0;
    for (const char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? (crc >> 1) ^ 0x8408 : crc >> 1;
    }
    return crc;
}

// The checksum digits of the ASCII transfer format: least significant nibble first.
std::string checksum_digits(std::uint16_t crc) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < 4; ++i) text.push_back(digits[(crc >> (4 * i)) & 0xF]);
    return text;
}

// The options, the image and a target file, as the run hands them to the writer.
struct TargetHarness {
    toolchain::FileHandle target{std::tmpfile()};
    std::int32_t hphead = -1;
    std::int32_t hpasc = 0;
    OptionSymbols options;
    MemoryImage image;

    TargetHarness() {
        options.slots[static_cast<std::size_t>(Option::HPHEAD)] = &hphead;
        options.slots[static_cast<std::size_t>(Option::HPASC)] = &hpasc;
    }

    void select(Format format) {
        hphead = format == Format::binary_object || format == Format::ascii_transfer ? -1 : 0;
        hpasc = format == Format::ascii_transfer || format == Format::hex_string ? -1 : 0;
    }

    // Places the bytes at 0x200 and writes the target in the format.
    std::string write(Format format, const std::string& program) {
        select(format);
        for (std::size_t i = 0; i < program.size(); ++i)
            image.at(chip8::program_start + static_cast<std::int32_t>(i)) = static_cast<std::uint8_t>(program[i]);
        write_target_file(target.get(), options, image, chip8::program_start,
                          chip8::program_start + static_cast<std::int32_t>(program.size()));
        return testing::read_all(target.get());
    }
};

const std::string ascii_head = "%%HP: T(3)A(R)F(.);\r\n\"";

TEST(TargetWriter, EmptyProgramInEachFormat) {
    const struct {
        Format format;
        std::string bytes;
    } cases[] = {
        {Format::binary_object, std::string("HPHP48-C\x2C\x2A\x50\x00\x00", 13)},
        {Format::ascii_transfer, ascii_head + "C2A2050000FB7C\""},
        {Format::raw_binary, ""},
        {Format::hex_string, ""},
    };
    for (const auto& c : cases) {
        TargetHarness fresh;
        EXPECT_EQ(fresh.write(c.format, ""), c.bytes) << static_cast<int>(c.format);
    }
    EXPECT_EQ(kermit(std::string("\x2C\x2A\x50\x00\x00", 5)), 0xC7BF);  // the reference agrees
}

TEST(TargetWriter, BinaryObjectHeaderCarriesTheNibbleLength) {
    const struct {
        std::size_t size;
        std::string header;
    } cases[] = {
        {256, std::string("\x2C\x2A\x50\x20\x00", 5)},   // 517 nibbles
        {3000, std::string("\x2C\x2A\x50\x77\x01", 5)},  // 6005 nibbles
    };
    for (const auto& c : cases) {
        TargetHarness fresh;
        std::string program;
        for (std::size_t i = 0; i < c.size; ++i) program.push_back(static_cast<char>(i * 7));
        EXPECT_EQ(fresh.write(Format::binary_object, program), "HPHP48-C" + c.header + program) << c.size;
    }
}

std::string a3_digits(std::size_t count) {
    std::string digits;
    for (std::size_t i = 0; i < count; ++i) digits += "A3";
    return digits;
}

TEST(TargetWriter, AsciiTransferBreaksAfterEvery32ndObjectByte) {
    const struct {
        std::size_t size;
        std::string header;
        std::string text;  // what follows the quote
    } cases[] = {
        // 31 object bytes: the checksum follows the 62nd digit on the same line.
        {26, std::string("\x2C\x2A\x90\x03\x00", 5), "C2A2093000" + a3_digits(26)},
        // 32 object bytes: a full line of 64 digits, then the checksum on the next line.
        {27, std::string("\x2C\x2A\xB0\x03\x00", 5), "C2A20B3000" + a3_digits(27) + "\r\n"},
        // 65 object bytes: breaks after the 32nd and the 64th, one byte left for the last line.
        {60, std::string("\x2C\x2A\xD0\x07\x00", 5),
         "C2A20D7000" + a3_digits(27) + "\r\n" + a3_digits(32) + "\r\n" + a3_digits(1)},
    };
    for (const auto& c : cases) {
        TargetHarness fresh;
        const std::string program(c.size, '\x3A');
        EXPECT_EQ(fresh.write(Format::ascii_transfer, program),
                  ascii_head + c.text + checksum_digits(kermit(c.header + program)) + "\"")
            << c.size;
    }
}

TEST(TargetWriter, HexStringIsTheBytesHighNibbleFirst) {
    TargetHarness target;
    EXPECT_EQ(target.write(Format::hex_string, std::string("\x3A\x00\xFF\x05", 4)), "3A00FF05");
}

TEST(TargetWriter, RawBinaryIsTheBytesAlone) {
    TargetHarness target;
    EXPECT_EQ(target.write(Format::raw_binary, std::string("\x3A\x00\xFF", 3)), std::string("\x3A\x00\xFF", 3));
}

TEST(TargetWriter, ChecksumOverWholeBytesIsKermit) {
    std::vector<std::uint8_t> nibbles;
    for (const char c : std::string("123456789")) {
        nibbles.push_back(static_cast<std::uint8_t>(c & 0xF));
        nibbles.push_back(static_cast<std::uint8_t>(c >> 4 & 0xF));
    }
    EXPECT_EQ(chip8::hp48_checksum(nibbles), 0x2189);
}

TEST(TargetWriter, FailuresAreFatal) {
    const auto fatal_message = [](auto&& action) -> std::string {
        try {
            action();
        } catch (const FatalError& error) {
            return error.message;
        }
        return "no fatal error";
    };

    // A binary object whose stream refuses the header.
    TargetHarness fresh;
    fresh.target.reset(std::fopen("/dev/null", "rb"));
    fresh.select(Format::binary_object);
    EXPECT_EQ(fatal_message([&] {
                  write_target_file(fresh.target.get(), fresh.options, fresh.image, chip8::program_start,
                                    chip8::program_start);
              }),
              "File or pipe output failed");
}

}  // namespace
}  // namespace tarnel
