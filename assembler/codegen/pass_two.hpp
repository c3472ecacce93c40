// Pass two: every queued statement through its encoder, its bytes into the memory image and its
// entry into the INSTRUCTIONS section of the listing.
#pragma once

#include <cstdio>

#include "assembler/base/diagnostics.hpp"
#include "assembler/base/string_pool.hpp"
#include "assembler/codegen/memory_image.hpp"
#include "assembler/source/statement.hpp"
#include "assembler/symbols/symbol_index.hpp"

namespace tarnel {

// The parts of the run that pass two and its encoders work with.
struct PassTwo {
    StringPool& pool;  // for the references recorded while operands are evaluated
    Diagnostics& diagnostics;
    const SymbolTables& symbols;
};

void run_pass_two(PassTwo& pass, const StatementQueue& queue, MemoryImage& image, std::FILE* listing);

}  // namespace tarnel
