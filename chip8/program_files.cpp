/*
 * Routes a program file to the reader or writer of its format. Reading uses the given format, or
 * else the one the detector finds by trying its tests in a fixed order. Writing always uses the
 * format it is given.
 */
#include "chip8/program_files.hpp"

#include "chip8/binary_file.hpp"
#include "chip8/hex_string_file.hpp"
#include "chip8/hp48_object_file.hpp"
#include "chip8/hp48_transfer_file.hpp"

namespace chip8 {

FileFormat detect_format(std::span<const std::uint8_t> file) {
    // The first test that passes decides, so the HP48 object header is checked before the transfer
    // text and the hex string; a file that passes none is read as raw binary.
    if (is_hp48_object(file)) return FileFormat::hp48;
    if (is_hp48_transfer(file)) return FileFormat::ascii;
    if (is_hex_string(file)) return FileFormat::hex;
    return FileFormat::binary;
}

LoadedProgram read_program(std::span<const std::uint8_t> file, std::optional<FileFormat> format) {
    // An empty file is refused before detection, so no detector or reader is handed zero bytes.
    if (file.empty()) throw FormatError("the file is empty: there is no program in it");
    switch (format.value_or(detect_format(file))) {
        case FileFormat::hp48: return read_hp48_object(file);
        case FileFormat::ascii: return read_hp48_transfer(file);
        case FileFormat::hex: return read_hex_string(file);
        // Binary leaves the switch rather than returning in it, so it and any value outside the
        // four end at the binary reader below.
        case FileFormat::binary: break;
    }
    return read_binary(file);
}

std::vector<std::uint8_t> write_program(std::span<const std::uint8_t> program, FileFormat format) {
    switch (format) {
        case FileFormat::hp48: return write_hp48_object(program);
        case FileFormat::ascii: return write_hp48_transfer(program);
        case FileFormat::hex: return write_hex_string(program);
        case FileFormat::binary: break;
    }
    return write_binary(program);
}

}  // namespace chip8
