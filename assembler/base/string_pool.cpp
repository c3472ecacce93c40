#include "assembler/base/string_pool.hpp"

#include <cstring>

#include "assembler/base/fatal.hpp"

namespace tarnel {
namespace {

std::byte* obtain_block(StringPool& pool) {
    std::unique_ptr<std::byte[]> block(new (std::nothrow) std::byte[pool.block_size]);
    if (!block) fatal_error(messages::out_of_memory);
    pool.blocks.push_back(std::move(block));
    return pool.blocks.back().get();
}

}  // namespace

std::byte* pool_reserve_slowly(StringPool& pool, std::uint16_t size) {
    if (pool.reserved_size != 0) fatal_error(messages::allocation_mismatch);
    if (size > pool_largest_reservation(pool)) fatal_error(messages::allocation_mismatch);
    // The first request gets a block of its own, even after texts that got theirs. A request that
    // does not fit abandons the old block's tail; a later, smaller request does not go back to it.
    if (pool.current_block == nullptr || size > pool.current_block + pool.block_size - pool.next_free) {
        pool.current_block = obtain_block(pool);
        pool.next_free = pool.current_block;
    }
    pool.reserved_size = size;
    return pool.next_free;
}

void pool_mismatch() { fatal_error(messages::allocation_mismatch); }

void pool_release(StringPool& pool) {
    if (pool.reserved_size != 0) fatal_error(messages::allocation_mismatch);
    pool.blocks.clear();
    pool.current_block = nullptr;
    pool.next_free = nullptr;
    pool.reserved_size = 0;
}

std::uint16_t pool_largest_reservation(const StringPool& pool) { return pool.block_size; }

const char* pool_copy_string(StringPool& pool, std::string_view text) {
    char* room = nullptr;
    if (text.size() + 1 > pool_largest_reservation(pool)) {
        // Pushed behind the block being filled, which stays the one that later requests use.
        std::unique_ptr<std::byte[]> block(new (std::nothrow) std::byte[text.size() + 1]);
        if (!block) fatal_error(messages::out_of_memory);
        pool.blocks.push_back(std::move(block));
        room = reinterpret_cast<char*>(pool.blocks.back().get());
    } else {
        room = reinterpret_cast<char*>(pool_reserve(pool, static_cast<std::uint16_t>(text.size() + 1)));
        pool_commit(pool, static_cast<std::uint16_t>(text.size() + 1));
    }
    std::memcpy(room, text.data(), text.size());
    room[text.size()] = '\0';
    return room;
}

}  // namespace tarnel
