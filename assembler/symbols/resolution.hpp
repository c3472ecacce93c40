// Gives the "=" and EQU symbols their values after pass one, reporting those that never resolve.
#pragma once

#include "base/diagnostics.hpp"
#include "base/string_pool.hpp"
#include "symbols/symbol_index.hpp"

namespace tarnel {

void resolve_symbols(StringPool& pool, Diagnostics& diagnostics, SymbolIndex& tree);

}  // namespace tarnel
