// Writes the memory image as the target file in the file format HPHEAD and HPASC select.
#pragma once

#include <cstdint>
#include <cstdio>

#include "assembler/base/option_symbols.hpp"
#include "assembler/codegen/memory_image.hpp"

namespace tarnel {

void write_target_file(std::FILE* target, const OptionSymbols& options, const MemoryImage& image, std::int32_t start,
                       std::int32_t end);

}  // namespace tarnel
