// The run's one store for kept lines, operand texts, symbols and their references: blocks with
// reserve-then-commit allocation, all freed together at the end of the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

namespace tarnel {

struct StringPool {
    static constexpr std::uint16_t default_block_size = 32768;

    std::uint16_t block_size = default_block_size;
    std::vector<std::unique_ptr<std::byte[]>> blocks;  // the chain; first_block is blocks.front()
    std::byte* current_block = nullptr;
    std::byte* next_free = nullptr;
    std::uint16_t reserved_size = 0;
};

// Fatal "Internal memory allocation mismatch" on a protocol fault,
// "Unable to allocate more memory" when no block can be had.
std::byte* pool_reserve_slowly(StringPool& pool, std::uint16_t size);
[[noreturn]] void pool_mismatch();
void pool_release(StringPool& pool);

// The most one reservation can ask for.
std::uint16_t pool_largest_reservation(const StringPool& pool);

// Inline for the common case, a reservation that fits the current block; everything else, the
// faults included, takes the long way.
inline std::byte* pool_reserve(StringPool& pool, std::uint16_t size) {
    if (pool.reserved_size != 0 || pool.next_free == nullptr || size == 0 ||
        size > pool.current_block + pool.block_size - pool.next_free)
        return pool_reserve_slowly(pool, size);
    pool.reserved_size = size;
    return pool.next_free;
}

inline void pool_commit(StringPool& pool, std::uint16_t used) {
    if (pool.reserved_size == 0 || pool.reserved_size < used) pool_mismatch();
    pool.next_free += used;
    pool.reserved_size = 0;
}

// A pooled copy of the whole text with its terminator; a text too long for a block gets a block
// of its own.
const char* pool_copy_string(StringPool& pool, std::string_view text);

// A pooled record, aligned for its type; the padding counts as used room.
template <typename T>
T* pool_new(StringPool& pool, const T& value) {
    constexpr auto room = static_cast<std::uint16_t>(sizeof(T) + alignof(T) - 1);
    std::byte* start = pool_reserve(pool, room);
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    const auto padding = static_cast<std::uint16_t>((alignof(T) - address % alignof(T)) % alignof(T));
    T* record = new (start + padding) T(value);
    pool_commit(pool, static_cast<std::uint16_t>(padding + sizeof(T)));
    return record;
}

}  // namespace tarnel
