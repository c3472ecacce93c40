#include "symbols/symbol_index.hpp"

#include <cstring>

namespace tarnel {
namespace {

// Keys are at most 32 bytes: eight at a time, each word mixed in.
std::uint64_t hash_key(std::string_view key) {
    std::uint64_t hash = 0x9E3779B97F4A7C15u ^ key.size();
    std::size_t i = 0;
    for (; i + 8 <= key.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, key.data() + i, 8);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDu;
        hash ^= hash >> 32;
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, key.data() + i, key.size() - i);
    hash = (hash ^ tail) * 0xC4CEB9FE1A85EC53u;
    return hash ^ (hash >> 29);
}

bool has_key(const Symbol& symbol, std::string_view key) {
    return symbol.key_length == key.size() && std::memcmp(symbol.name, key.data(), key.size()) == 0;
}

}  // namespace

Symbol* SymbolIndex::find(std::string_view key) const {
    if (slots_.empty()) return nullptr;
    const std::uint64_t hash = hash_key(key);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.symbol == nullptr) return nullptr;
        if (slot.hash == hash && has_key(*slot.symbol, key)) return slot.symbol;
    }
}

void SymbolIndex::insert(Symbol* symbol) {
    if (2 * (symbols_.size() + 1) > slots_.size()) grow();
    symbols_.push_back(symbol);
    const std::uint64_t hash = hash_key({symbol->name, symbol->key_length});
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].symbol != nullptr) i = (i + 1) & mask;
    slots_[i] = {hash, symbol};
}

void SymbolIndex::grow() {
    std::vector<Slot> larger(slots_.empty() ? 64 : 2 * slots_.size());
    const std::size_t mask = larger.size() - 1;
    for (const Slot& slot : slots_) {
        if (slot.symbol == nullptr) continue;
        std::size_t i = slot.hash & mask;
        while (larger[i].symbol != nullptr) i = (i + 1) & mask;
        larger[i] = slot;
    }
    slots_.swap(larger);
}

}  // namespace tarnel
