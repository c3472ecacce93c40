// The four target forms, each written from the memory image bytes start..end-1 to the target output.
#pragma once

#include <array>
#include <cstdint>

namespace tarnel {

struct Run;

// The HP48 string object's prolog and length, five bytes carrying ten nibbles low nibble first.
using ObjectHeader = std::array<std::uint8_t, 5>;
ObjectHeader object_header(std::int32_t start, std::int32_t end);

void write_binary_object(Run& run, std::int32_t start, std::int32_t end);
void write_raw_binary(Run& run, std::int32_t start, std::int32_t end);
void write_ascii_transfer(Run& run, std::int32_t start, std::int32_t end);
void write_hex_string(Run& run, std::int32_t start, std::int32_t end);

}  // namespace tarnel
