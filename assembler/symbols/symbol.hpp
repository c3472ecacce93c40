// The node of every symbol tree and its cross-reference entries.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/option_symbols.hpp"
#include "base/position.hpp"

namespace tarnel {

struct SymbolReference {
    SourcePosition position;
    SymbolReference* next = nullptr;
};

struct Symbol {
    SourcePosition position;  // of the latest definition
    std::int32_t value = 0;
    const char* name = "";  // the key, at most 32 characters
    std::uint8_t key_length = 0;
    const char* pending_text = nullptr;         // "=" or EQU text not evaluated yet
    SymbolReference* references = nullptr;      // sorted by file name, then line
    SymbolReference* last_reference = nullptr;  // the tail, where most references go
};

// The names of one kind, found by key in constant time (open addressing over a table of slots,
// each with its key's hash); the listings sort them by key.
class SymbolTree {
public:
    Symbol* find(std::string_view key) const;
    void insert(Symbol* symbol);  // its name, a key not in the tree yet

    // In the order of their definition.
    const std::vector<Symbol*>& symbols() const { return symbols_; }

private:
    struct Slot {
        std::uint64_t hash = 0;
        Symbol* symbol = nullptr;  // none: the slot is free
    };
    void grow();

    std::vector<Slot> slots_;  // a power of two of them, at most half taken
    std::vector<Symbol*> symbols_;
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
