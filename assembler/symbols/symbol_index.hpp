// The names of one kind by key, and the run's four kinds of names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "assembler/base/option_symbols.hpp"
#include "assembler/symbols/symbol.hpp"

namespace tarnel {

// The names of one kind, found by key in constant time (open addressing over a table of slots,
// each with its key's hash); the listings sort them by key.
class SymbolIndex {
public:
    Symbol* find(std::string_view key) const;

    // The symbol under the key, and false; without one, the one make() returns (named by the key)
    // is added, and true. The key is hashed once for both.
    template <typename Make>
    std::pair<Symbol*, bool> find_or_add(std::string_view key, Make make) {
        const std::uint64_t hash = hash_of(key);
        if (Symbol* symbol = probe(key, hash)) return {symbol, false};
        Symbol* symbol = make();
        add(symbol, hash);
        return {symbol, true};
    }

    // In the order of their definition.
    const std::vector<Symbol*>& symbols() const { return symbols_; }

private:
    struct Slot {
        std::uint64_t hash = 0;
        Symbol* symbol = nullptr;  // none: the slot is free
    };
    static std::uint64_t hash_of(std::string_view key);
    Symbol* probe(std::string_view key, std::uint64_t hash) const;
    void add(Symbol* symbol, std::uint64_t hash);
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
