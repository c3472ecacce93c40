// The four target forms, each written from the memory image bytes start..end-1 to the target file.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "codegen/memory_image.hpp"

namespace tarnel {

// The HP48 string object's prolog and length, five bytes carrying ten nibbles low nibble first.
using ObjectHeader = std::array<std::uint8_t, 5>;
ObjectHeader object_header(std::int32_t start, std::int32_t end);

void write_binary_object(std::FILE* target, const MemoryImage& image, std::int32_t start, std::int32_t end);
void write_raw_binary(std::FILE* target, const MemoryImage& image, std::int32_t start, std::int32_t end);
void write_ascii_transfer(std::FILE* target, const MemoryImage& image, std::int32_t start, std::int32_t end);
void write_hex_string(std::FILE* target, const MemoryImage& image, std::int32_t start, std::int32_t end);

// Writes one byte as two hex digits (low nibble first for an HP48 form) and folds it into crc.
void put_ascii_byte(std::FILE* target, bool low_nibble_first, std::uint16_t& crc, std::uint8_t byte);

}  // namespace tarnel
