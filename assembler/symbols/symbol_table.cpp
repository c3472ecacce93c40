#include "assembler/symbols/symbol_table.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "assembler/base/messages.hpp"
#include "assembler/symbols/instruction_table.hpp"

namespace tarnel {
std::string_view make_symbol_key(std::string_view name) {
    if (!name.empty() && name.front() == '_') name.remove_prefix(1);
    if (name.size() > key_limit) name = name.substr(0, key_limit);
    if (!name.empty() && name.back() == ':') name.remove_suffix(1);
    return name;
}

Definition define_symbol(StringPool& pool, SymbolIndex& index, std::string_view name, std::int32_t value,
                         const SourcePosition* position, bool mark_used) {
    const std::string_view key = make_symbol_key(name);
    const SourcePosition& where = position != nullptr ? *position : blank_position;
    const auto [symbol, created] = index.find_or_add(key, [&pool, key] {
        Symbol* made = pool_new(pool, Symbol{});
        made->name = pool_copy_string(pool, key);
        made->key_length = static_cast<std::uint8_t>(key.size());
        return made;
    });
    symbol->value = value;
    symbol->position = where;
    if (created) {
        if (mark_used) add_symbol_reference(pool, &blank_position, *symbol);
    } else {
        symbol->pending_text = nullptr;
        if (where.xref_flag != 0) add_symbol_reference(pool, &where, *symbol);
    }
    return {symbol, created};
}

bool lookup_symbol(StringPool& pool, const SymbolIndex& index, std::string_view name, const SourcePosition* position,
                   std::int32_t& value, PendingNames* pending) {
    value = 0;
    Symbol* symbol = index.find(make_symbol_key(name));
    if (symbol == nullptr) return false;
    value = symbol->value;
    if (position != nullptr && position->xref_flag != 0) add_symbol_reference(pool, position, *symbol);
    if (symbol->pending_text == nullptr) return true;
    if (pending == nullptr) return false;
    if (pending->values != nullptr) {
        if (const auto known = pending->values->find(symbol); known != pending->values->end()) {
            value = known->second;
            return true;
        }
    }
    if (pending->failed == nullptr || !pending->failed->contains(symbol)) pending->met.push_back(symbol);
    return false;
}

namespace {

// The order of the list: file name, then line number.
bool sorts_after(const SourcePosition& entry, const SourcePosition& position) {
    const int order = std::strcmp(entry.file_name, position.file_name);
    return order > 0 || (order == 0 && entry.line_number > position.line_number);
}

}  // namespace

void add_symbol_reference(StringPool& pool, const SourcePosition* position, Symbol& symbol) {
    if (position == nullptr) return;

    // References mostly come in source order, so the place is usually behind the tail.
    SymbolReference* previous = symbol.last_reference;
    if (previous != nullptr && sorts_after(previous->position, *position)) {
        previous = nullptr;
        for (SymbolReference* next = symbol.references; next != nullptr && !sorts_after(next->position, *position);
             next = next->next)
            previous = next;
    }
    // The same line of the same reading of a file (one shared name string) is listed once. The
    // entry is made only when it is linked: resolution evaluates a pending text again, and a
    // dropped entry each time would make a long chain of "=" cost quadratic memory.
    if (previous != nullptr && previous->position.line_number == position->line_number &&
        previous->position.file_name == position->file_name)
        return;
    SymbolReference*& link = previous != nullptr ? previous->next : symbol.references;
    link = pool_new(pool, SymbolReference{*position, link});
    if (link->next == nullptr) symbol.last_reference = link;
}

void for_each_in_key_order(const SymbolIndex& index, const std::function<void(Symbol&)>& visit) {
    // Keys compare byte by byte as unsigned values, a prefix first. Their first eight bytes, read
    // as one big-endian number (a shorter key padded with zeros, which no key holds), decide most
    // comparisons without a look at the names themselves.
    struct Entry {
        std::uint64_t head;
        Symbol* symbol;
    };
    std::vector<Entry> entries;
    entries.reserve(index.symbols().size());
    for (Symbol* symbol : index.symbols()) {
        std::uint64_t head = 0;
        for (std::size_t i = 0; i < 8; ++i)
            head = head << 8 | (i < symbol->key_length ? static_cast<unsigned char>(symbol->name[i]) : 0u);
        entries.push_back({head, symbol});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.head != b.head) return a.head < b.head;
        return a.symbol->key_length > 8 && b.symbol->key_length > 8
                   ? std::strcmp(a.symbol->name + 8, b.symbol->name + 8) < 0
                   : a.symbol->key_length < b.symbol->key_length;
    });
    for (const Entry& entry : entries) visit(*entry.symbol);
}

void define_keywords(StringPool& pool, SymbolTables& tables) {
    static constexpr auto statement_names = row_names(statement_keywords);
    static constexpr auto register_names = row_names(register_keywords);
    // The table's names are distinct, so each is a new symbol.
    for (std::uint16_t row = 0; row < statement_names.size(); ++row)
        define_symbol(pool, tables.mnemonics, statement_names[row], row, &blank_position, false);
    for (std::uint16_t row = 0; row < register_names.size(); ++row)
        define_symbol(pool, tables.registers, register_names[row], row, &blank_position, false);
}

}  // namespace tarnel
