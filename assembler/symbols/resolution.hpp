// Gives the "=" and EQU symbols their values after pass one, reporting those that never resolve.
#pragma once

#include "assembler/base/diagnostics.hpp"
#include "assembler/base/string_pool.hpp"
#include "assembler/symbols/symbol_index.hpp"

namespace tarnel {

void resolve_symbols(StringPool& pool, Diagnostics& diagnostics, SymbolIndex& index);

}  // namespace tarnel
