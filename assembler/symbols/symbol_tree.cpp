/*
 * Keeps each kind of name in an unbalanced binary search tree ordered by key, with bytes compared
 * as unsigned values. walk_tree is the one search. define_symbol uses the parent and side that
 * walk_tree returns to hang a new symbol, or overwrites the symbol it finds, and lookup_symbol
 * reads the found symbol and records a cross-reference. Each symbol's references form a singly
 * linked list sorted by file name, then line, with one entry per line. The keyword trees are built
 * by inserting the middle of each range of rows before its halves. The in-order walk visits every
 * name in key order without recursion.
 */
#include "symbols/symbol_tree.hpp"

#include <cstring>
#include <vector>

#include "base/messages.hpp"
#include "symbols/instruction_table.hpp"

namespace tarnel {
namespace {

// Bytes compare as unsigned values; a prefix compares lower. The stored name is read only as far
// as the key reaches, since a tree filled in sorted order makes every walk a long one.
int compare_keys(std::string_view key, const char* name) {
    for (const char k : key) {
        const auto left = static_cast<unsigned char>(k);
        const auto right = static_cast<unsigned char>(*name++);
        // The stored name ended first, so it is a prefix of the key and sorts lower: key "ABC"
        // against name "AB" gives 1.
        if (right == 0) return 1;
        if (left != right) return left < right ? -1 : 1;
    }
    // The whole key matched, so a name with bytes left is longer and sorts after it: key "AB"
    // against name "ABC" gives -1.
    return *name == '\0' ? 0 : -1;
}

// The result of one search: either the matching node, or the last node passed and the side where
// the key would hang. No parent means the tree is empty.
struct Walk {
    Symbol* found = nullptr;
    Symbol* parent = nullptr;
    bool went_left = false;
};

Walk walk_tree(const SymbolTree& tree, std::string_view key) {
    Walk walk;
    for (Symbol* node = tree.root; node != nullptr;) {
        const int order = compare_keys(key, node->name);
        if (order == 0) {
            walk.found = node;
            return walk;
        }
        walk.parent = node;
        walk.went_left = order < 0;
        node = walk.went_left ? node->left : node->right;
    }
    return walk;
}

}  // namespace

std::string_view make_symbol_key(std::string_view name) {
    if (!name.empty() && name.front() == '_') name.remove_prefix(1);
    if (name.size() > key_limit) name = name.substr(0, key_limit);
    if (!name.empty() && name.back() == ':') name.remove_suffix(1);
    return name;
}

Definition define_symbol(StringPool& pool, SymbolTree& tree, std::string_view name, std::int32_t value,
                         const SourcePosition* position, bool mark_used) {
    const std::string_view key = make_symbol_key(name);
    const SourcePosition& where = position != nullptr ? *position : blank_position;
    const Walk walk = walk_tree(tree, key);

    // A redefinition keeps its place in the tree and drops any pending "=" text. It records a
    // reference only when the position's cross-reference flag is set.
    if (Symbol* symbol = walk.found) {
        symbol->value = value;
        symbol->pending_text = nullptr;
        symbol->position = where;
        if (where.xref_flag != 0) add_symbol_reference(pool, &where, symbol->references);
        return {symbol, false};
    }

    Symbol* symbol = pool_new(pool, Symbol{});
    symbol->name = pool_copy_string(pool, key_limit + 1, key);
    symbol->value = value;
    symbol->position = where;
    // A reference at blank_position is what marks the new symbol as used.
    if (mark_used) add_symbol_reference(pool, &blank_position, symbol->references);
    // The walk ran before the node existed, and nothing has changed the tree since, so its parent
    // and side still hold.
    if (walk.parent == nullptr)
        tree.root = symbol;
    else if (walk.went_left)
        walk.parent->left = symbol;
    else
        walk.parent->right = symbol;
    return {symbol, true};
}

bool lookup_symbol(StringPool& pool, const SymbolTree& tree, std::string_view name, const SourcePosition* position,
                   std::int32_t& value, PendingNames* pending) {
    value = 0;
    Symbol* symbol = walk_tree(tree, make_symbol_key(name)).found;
    if (symbol == nullptr) return false;
    // The stored value is handed out even when the text is still pending and the call returns
    // false.
    value = symbol->value;
    // The reference is recorded before the pending check, so a lookup that fails on a pending name
    // still counts as a use.
    if (position != nullptr && position->xref_flag != 0) add_symbol_reference(pool, position, symbol->references);
    if (symbol->pending_text == nullptr) return true;
    if (pending == nullptr) return false;
    if (pending->values != nullptr) {
        if (const auto known = pending->values->find(symbol); known != pending->values->end()) {
            value = known->second;
            return true;
        }
    }
    // A name that the caller has already marked as failed is not added to met again.
    if (pending->failed == nullptr || !pending->failed->contains(symbol)) pending->met.push_back(symbol);
    return false;
}

void add_symbol_reference(StringPool& pool, const SourcePosition* position, SymbolReference*& list) {
    if (position == nullptr) return;

    SymbolReference* previous = nullptr;
    // The scan stops at the first entry that sorts after the new position. previous is the last
    // entry at or before it, or null when the new entry goes first.
    for (SymbolReference* next = list; next != nullptr; next = next->next) {
        const int order = std::strcmp(next->position.file_name, position->file_name);
        if (order > 0 || (order == 0 && next->position.line_number > position->line_number)) break;
        previous = next;
    }
    // The same line of the same reading of a file (one shared name string) is listed once. The
    // entry is made only when it is linked: resolution sweeps evaluate a pending text again and
    // again, and a dropped entry each time would make a long chain of "=" cost quadratic memory.
    if (previous != nullptr && previous->position.line_number == position->line_number &&
        previous->position.file_name == position->file_name)
        return;
    SymbolReference*& link = previous != nullptr ? previous->next : list;
    link = pool_new(pool, SymbolReference{*position, link});
}

void for_each_in_key_order(const SymbolTree& tree, const std::function<void(Symbol&)>& visit) {
    std::vector<Symbol*> pending;  // ancestors still to be visited after their left subtree
    // Each turn pushes the left spine, then visits the deepest pushed node and moves to its right
    // subtree. For root B with children A and C, the visits are A, B, C.
    for (Symbol* node = tree.root; node != nullptr || !pending.empty();) {
        for (; node != nullptr; node = node->left) pending.push_back(node);
        node = pending.back();
        pending.pop_back();
        visit(*node);
        node = node->right;
    }
}

void build_keyword_tree(StringPool& pool, Diagnostics& diagnostics, std::span<const std::string_view> names,
                        std::uint16_t first, std::uint16_t last, SymbolTree& tree) {
    // Rows 0..4 insert 2 first, then 0 and 1, then 3 and 4. With names in key order, this keeps
    // the tree's depth near log2 of the count.
    const auto mid = static_cast<std::uint16_t>(first + (last - first) / 2);
    // A name that already exists takes the value of whichever row defines it last, and a warning
    // is raised.
    if (!define_symbol(pool, tree, names[mid], mid, &blank_position, false).created)
        report_warning(diagnostics, messages::symbol_redefined);
    // The mid checks end the recursion at a single row, and they keep mid - 1 from wrapping below
    // 0 when mid equals first.
    if (mid != first) build_keyword_tree(pool, diagnostics, names, first, static_cast<std::uint16_t>(mid - 1), tree);
    if (mid != last) build_keyword_tree(pool, diagnostics, names, static_cast<std::uint16_t>(mid + 1), last, tree);
}

void build_keyword_trees(StringPool& pool, Diagnostics& diagnostics, SymbolTables& tables) {
    static constexpr auto statement_names = row_names(statement_keywords);
    static constexpr auto register_names = row_names(register_keywords);
    build_keyword_tree(pool, diagnostics, statement_names, 0, statement_names.size() - 1, tables.mnemonics);
    build_keyword_tree(pool, diagnostics, register_names, 0, register_names.size() - 1, tables.registers);
}

}  // namespace tarnel
