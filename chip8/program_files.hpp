// The four file formats a CHIP-8 program is kept in, each with one reader and one writer (in
// their own files), and the reading of a file in any of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace chip8 {

enum class FileFormat : std::uint8_t { binary, hp48, ascii, hex };

struct FileFormatRow {
    FileFormat format;
    std::string_view name;         // on the command line
    std::string_view option_word;  // the OPTION that makes the assembler write this format
    std::string_view description;  // in messages and comments
};

inline constexpr FileFormatRow file_format_rows[] = {
    {FileFormat::binary, "binary", "BINARY", "raw binary"},
    {FileFormat::hp48, "hp48", "HPBIN", "HP48 binary object"},
    {FileFormat::ascii, "ascii", "HPASC", "HP48 ASCII transfer"},
    {FileFormat::hex, "hex", "STRING", "hex string"},
};

constexpr const FileFormatRow& file_format_row(FileFormat format) {
    return file_format_rows[static_cast<std::size_t>(format)];
}

constexpr std::optional<FileFormat> file_format_named(std::string_view name) {
    for (const FileFormatRow& row : file_format_rows)
        if (row.name == name) return row.format;
    return std::nullopt;
}

static_assert(
    [] {
        for (std::size_t i = 0; i < std::size(file_format_rows); ++i)
            if (static_cast<std::size_t>(file_format_rows[i].format) != i) return false;
        return true;
    }(),
    "a file format's value is its row");

// A file that holds no readable program; the message says why, in a few words.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LoadedProgram {
    FileFormat format = FileFormat::binary;
    std::vector<std::uint8_t> bytes;  // loaded at program_start
    // Empty when the writer of the format writes exactly this file for these bytes; else how its
    // file would differ.
    std::string note;
};

// The format a file's first bytes show: "HPHP48-" and a letter, a "%%HP:" line, nothing but an
// even number of upper-case hex digits, else a raw binary.
FileFormat detect_format(std::span<const std::uint8_t> file);

// Reads the whole file in the given format, or in the detected one; throws FormatError.
LoadedProgram read_program(std::span<const std::uint8_t> file, std::optional<FileFormat> format = std::nullopt);

// The file of the program in the format.
std::vector<std::uint8_t> write_program(std::span<const std::uint8_t> program, FileFormat format);

}  // namespace chip8
