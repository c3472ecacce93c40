// The TI-85 string variable file (".85S") that carries the code to the
// calculator, and the bare form of type F.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "file_io.hpp"
#include "string_types.hpp"

namespace zelmor {

// The bytes of the data section and the running sum the file ends with.
struct SummedOutput {
  Bytes bytes;
  std::uint16_t checksum = 0;  // wraps modulo 0x10000
};

void fputc_and_sum(std::uint8_t byte, SummedOutput& out);

// The bytes up to and including the code's first 0x00, or its size + 1 when
// it has none, modulo 256: how the shells find the end of the title.
std::uint8_t title_length(std::span<const std::uint8_t> code);

// The whole output file for a code file of the given type; nullopt when the
// string would not fit the file's 16-bit length fields.
std::optional<Bytes> build_string_file(const StringType& type, std::uint16_t h1, std::uint16_t h2,
                                       std::string_view name, std::span<const std::uint8_t> code);

}  // namespace zelmor
