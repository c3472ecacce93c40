/*
 * Reads and writes the raw binary format, where the file's bytes are the program itself; reading
 * checks only the size limit.
 */
#include "chip8/binary_file.hpp"

#include "chip8/format_checks.hpp"

namespace chip8 {

LoadedProgram read_binary(std::span<const std::uint8_t> file) {
    check_program_size(file.size());
    return LoadedProgram{FileFormat::binary, {file.begin(), file.end()}, {}};
}

std::vector<std::uint8_t> write_binary(std::span<const std::uint8_t> program) {
    return {program.begin(), program.end()};
}

}  // namespace chip8
