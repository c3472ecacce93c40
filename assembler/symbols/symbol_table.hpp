// Defining and finding symbols in the indexes, their keys and cross-references.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "assembler/base/diagnostics.hpp"
#include "assembler/base/string_pool.hpp"
#include "assembler/symbols/symbol_index.hpp"

namespace tarnel {

inline constexpr std::size_t key_limit = 32;

// The key of a name: one leading underscore and one trailing colon dropped, at most 32 characters.
std::string_view make_symbol_key(std::string_view name);

struct Definition {
    Symbol* symbol;
    bool created;  // false: the name existed and has taken the new value and position
};

// position none means blank_position. A new symbol counts as used when mark_used is set.
Definition define_symbol(StringPool& pool, SymbolIndex& index, std::string_view name, std::int32_t value,
                         const SourcePosition* position, bool mark_used);

// What an evaluation learns of the names whose "=" text is still pending: the ones it met, and the
// values it may use for them instead of failing.
struct PendingNames {
    std::vector<Symbol*> met;  // pending names met that have no value here
    const std::unordered_map<const Symbol*, std::int32_t>* values = nullptr;
    const std::unordered_set<const Symbol*>* failed = nullptr;  // met, but not noted again
};

// True only when the name exists with a final value (or one that pending gives it); value is the
// stored one whenever found, else 0. A reference is recorded at position when its flag is set.
bool lookup_symbol(StringPool& pool, const SymbolIndex& index, std::string_view name, const SourcePosition* position,
                   std::int32_t& value, PendingNames* pending = nullptr);

// Inserts a copy of position into the symbol's sorted references, once per line of one reading of
// a file.
void add_symbol_reference(StringPool& pool, const SourcePosition* position, Symbol& symbol);

// Visits every name in key order: bytes compared as unsigned values, a prefix first.
void for_each_in_key_order(const SymbolIndex& index, const std::function<void(Symbol&)>& visit);

// Defines the statement and register keywords of the instruction table, each valued by its row.
void define_keywords(StringPool& pool, SymbolTables& tables);

}  // namespace tarnel
