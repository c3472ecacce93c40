#include "assembler/symbols/symbol_index.hpp"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <exception>
#include <random>

namespace tarnel {
namespace {

// A source may be written to make names collide, so the hash is SipHash-1-3 under a key drawn
// for each run: no fixed set of names collides in every run. The listings sort the names, so the
// key changes no output.
struct HashKey {
    std::uint64_t first;
    std::uint64_t second;
};

HashKey drawn_key() {
    try {
        std::random_device source;
        const auto draw = [&source] { return std::uint64_t{source()} << 32 | source(); };
        return HashKey{draw(), draw()};
    } catch (const std::exception&) {
        // Without a source of randomness, the clock and where the stack lies still vary per run.
        const int here = 0;
        return HashKey{static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()),
                       reinterpret_cast<std::uintptr_t>(&here)};
    }
}

const HashKey& run_key() {
    static const HashKey key = drawn_key();
    return key;
}

struct SipState {
    std::uint64_t v0, v1, v2, v3;

    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13) ^ v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16) ^ v2;
        v0 += v3;
        v3 = std::rotl(v3, 21) ^ v0;
        v2 += v1;
        v1 = std::rotl(v1, 17) ^ v2;
        v2 = std::rotl(v2, 32);
    }
    void absorb(std::uint64_t word) {
        v3 ^= word;
        round();
        v0 ^= word;
    }
};

std::uint64_t hash_key(std::string_view key) {
    const HashKey& secret = run_key();
    SipState state{secret.first ^ 0x736F6D6570736575u, secret.second ^ 0x646F72616E646F6Du,
                   secret.first ^ 0x6C7967656E657261u, secret.second ^ 0x7465646279746573u};
    std::size_t i = 0;
    for (; i + 8 <= key.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, key.data() + i, 8);
        state.absorb(word);
    }
    std::uint64_t tail = 0;
    // The last bytes are gathered one by one rather than through a call.
    for (std::size_t shift = 0; i < key.size(); ++i, shift += 8)
        tail |= std::uint64_t{static_cast<unsigned char>(key[i])} << shift;
    state.absorb(tail | std::uint64_t{key.size() & 0xFF} << 56);
    state.v2 ^= 0xFF;
    for (int round = 0; round < 3; ++round) state.round();
    return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

bool has_key(const Symbol& symbol, std::string_view key) {
    return symbol.key_length == key.size() && std::memcmp(symbol.name, key.data(), key.size()) == 0;
}

}  // namespace

Symbol* SymbolIndex::find(std::string_view key) const {
    // A key longer than all those held needs no hash: most labels outgrow every keyword.
    if (key.size() > longest_key_) return nullptr;
    return probe(key, hash_of(key));
}

std::uint64_t SymbolIndex::hash_of(std::string_view key) { return hash_key(key); }

Symbol* SymbolIndex::probe(std::string_view key, std::uint64_t hash) const {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.symbol == nullptr) return nullptr;
        if (slot.hash == hash && has_key(*slot.symbol, key)) return slot.symbol;
    }
}

void SymbolIndex::add(Symbol* symbol, std::uint64_t hash) {
    if (2 * (symbols_.size() + 1) > slots_.size()) grow();
    symbols_.push_back(symbol);
    longest_key_ = std::max<std::size_t>(longest_key_, symbol->key_length);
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
