// The node of every symbol tree and its cross-reference entries.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>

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
    SymbolReference* references = nullptr;      // sorted by file name, then line
    SymbolReference* last_reference = nullptr;  // the tail, where most references go
};

// The names of one kind, found by key in constant time; the listings sort them by key.
struct SymbolTree {
    std::unordered_map<std::string_view, Symbol*> index;  // the keys are the pooled names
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
