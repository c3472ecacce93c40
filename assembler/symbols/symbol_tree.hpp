// Defining and finding symbols in the unbalanced trees, keys and cross-references.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "symbols/symbol.hpp"

namespace tarnel {

struct Run;

inline constexpr std::size_t key_limit = 32;

// The key of a name: one leading underscore and one trailing colon dropped, at most 32 characters.
std::string_view make_symbol_key(std::string_view name);

// position none means blank_position. True when a new symbol was created. Sets last_defined_symbol.
bool define_symbol(Run& run, std::string_view name, std::int32_t value, SymbolTree& tree,
                   const SourcePosition* position);

// True only when the name exists with a final value; value is the stored one whenever found, else 0.
bool lookup_symbol(Run& run, std::string_view name, const SymbolTree& tree, const SourcePosition* position,
                   std::int32_t& value);

// Inserts a copy of position into the sorted list, once per line of one reading of a file.
void add_symbol_reference(Run& run, const SourcePosition* position, SymbolReference*& list);

// Visits every node in key order (left subtree, node, right subtree). Iterative, because a tree
// filled in sorted order is a chain as deep as it is long.
void for_each_in_key_order(const SymbolTree& tree, const std::function<void(Symbol&)>& visit);

// The statement and register keyword trees from the instruction table.
void build_keyword_trees(Run& run);

// Defines rows first..last in midpoint order, so a sorted table gives a balanced tree.
void build_keyword_tree(Run& run, std::span<const std::string_view> names, std::uint16_t first, std::uint16_t last,
                        SymbolTree& tree);

}  // namespace tarnel
