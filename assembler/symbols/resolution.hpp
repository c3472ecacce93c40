// Gives the "=" and EQU symbols their values after pass one, reporting those that never resolve.
#pragma once

#include "symbols/symbol.hpp"

namespace tarnel {

struct Run;

void resolve_symbols(Run& run, SymbolTree& tree);

}  // namespace tarnel
