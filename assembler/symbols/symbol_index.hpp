// The names of one kind by key, and the run's four kinds of names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "assembler/base/option_symbols.hpp"
#include "assembler/symbols/symbol.hpp"

namespace tarnel {

// The names of one kind, found by key in constant time (open addressing over a table of slots,
// each with its key's hash); the listings sort them by key.
class SymbolIndex {
public:
    Symbol* find(std::string_view key) const;
    void insert(Symbol* symbol);  // its name, a key not in the index yet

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
    std::size_t longest_key_ = 0;
};

// The run's four indexes and the option names' slots: the symbols part of a run.
struct SymbolTables {
    SymbolIndex mnemonics;   // statement keywords, valued by their row of the instruction table
    SymbolIndex registers;   // register keywords, likewise
    SymbolIndex symbols;     // labels and "=" names
    SymbolIndex conditions;  // condition names, the option names among them
    OptionSymbols options;
};

}  // namespace tarnel
