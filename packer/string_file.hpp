// The TI-85 string variable file (".85S") that carries the code to the calculator, and the bare
// form of type F.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/replacing_output.hpp"
#include "packer/run_state.hpp"
#include "packer/string_types.hpp"

namespace zelmor {

// Writes the byte to `file` and adds it to `checksum`, which wraps modulo 0x10000.
void put_byte_and_sum(std::uint8_t byte, std::FILE* file, std::uint16_t& checksum);

// The bytes up to and including the code's first 0x00, or its size + 1 when it has none, modulo
// 256: how the shells find the end of the title.
std::uint8_t title_length(std::span<const std::uint8_t> code);

// Whether a string of this type, variable name length and code size fits the file's 16-bit
// length fields; the bare form has none.
bool fits_length_fields(const StringType& type, std::size_t name_length, std::size_t code_size);

// Writes the whole file for a code of the given type to `file`; the string must fit.
void put_string_file(std::FILE* file, const StringType& type, std::uint16_t first_header_value,
                     std::uint16_t second_header_value, std::string_view name, std::span<const std::uint8_t> code);

// The files of a run, written out beside their destinations and waiting to be moved over them.
struct FinishedFiles {
    toolchain::ReplacingOutput output;
    std::optional<toolchain::ReplacingOutput> code_file;  // none for the types without an address table
    std::string output_name;
    std::string code_file_path;
    std::string code_file_label;  // as messages name the code file
};

// The last writing step of a run. It checks that the string under the variable name fits and that
// the output is none of the inputs, writes `string_file_name` and, for the types with an address
// table, the code file with its table. Each is written to a temporary file beside it, so that a
// file is either as it was or complete; the run ends with a message at the first failure.
FinishedFiles write_string_file(RunState& state);

// Moves the output, then the code file, over their destinations; the run ends with a message
// when that fails.
void move_into_place(FinishedFiles& files);

}  // namespace zelmor
