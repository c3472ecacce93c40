// The SYMBOLS and CONDITIONS sections of the listing.
#pragma once

#include <cstdio>

#include "assembler/base/diagnostics.hpp"
#include "assembler/symbols/symbol_index.hpp"

namespace tarnel {

// Each section with its header; a symbol's unused warning goes just before its line.
void list_symbols(std::FILE* listing, Diagnostics& diagnostics, const OptionSymbols& options, const SymbolIndex& index);
void list_conditions(std::FILE* listing, const SymbolIndex& index);

}  // namespace tarnel
