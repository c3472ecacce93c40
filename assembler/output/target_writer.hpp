// Writes the memory image as the target file in the form HPHEAD and HPASC select.
#pragma once

#include <cstdint>

namespace tarnel {

struct Run;

void write_target_file(Run& run, std::int32_t start, std::int32_t end);

// Writes one byte as two hex digits (low nibble first with HPHEAD on) and folds it into crc.
void put_ascii_byte(Run& run, std::uint16_t& crc, std::uint8_t byte);

}  // namespace tarnel
