// The option names and their defaults, defined at the start of every run.
#pragma once

#include "assembler/base/string_pool.hpp"
#include "assembler/symbols/symbol_index.hpp"

namespace tarnel {

// Defines the option names among the conditions with their defaults and points the slots at them.
void define_option_symbols(StringPool& pool, SymbolTables& tables);

}  // namespace tarnel
