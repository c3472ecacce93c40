// The SYMBOLS and CONDITIONS sections of the listing.
#pragma once

#include "symbols/symbol.hpp"

namespace tarnel {

struct Run;

// Each section with its header; a symbol's unused warning goes just before its line.
void list_symbols(Run& run, const SymbolTree& tree);
void list_conditions(Run& run, const SymbolTree& tree);

}  // namespace tarnel
