// The node of every symbol tree and its cross-reference entries.
#pragma once

#include <cstdint>

#include "base/option_symbols.hpp"
#include "base/position.hpp"

namespace tarnel {

struct SymbolReference {
    SourcePosition position;
    SymbolReference* next = nullptr;
};

struct Symbol {
    SourcePosition position;              // of the latest definition
    std::int32_t value = 0;
    const char* name = "";                // the key, at most 32 characters
    const char* pending_text = nullptr;   // "=" or EQU text not evaluated yet
    SymbolReference* references = nullptr;
    Symbol* left = nullptr;
    Symbol* right = nullptr;
};

// An unbalanced binary search tree: insertion order fixes its shape.
struct SymbolTree {
    Symbol* root = nullptr;
};

// The run's four trees and the option names' slots: the symbols part of a run.
struct SymbolTables {
    SymbolTree mnemonics;   // statement keywords, valued by their row of the instruction table
    SymbolTree registers;   // register keywords, likewise
    SymbolTree symbols;     // labels and "=" names
    SymbolTree conditions;  // condition names, the option names among them
    OptionSymbols options;
};

}  // namespace tarnel
