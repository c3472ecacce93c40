/*
 * Tests StringPool's reserve-then-commit protocol on blocks of 32768 bytes. A reservation is
 * served at the current position of the current block, or from a fresh block when it does not fit,
 * and the commit keeps only the bytes used. Any protocol misuse throws FatalError with the
 * mismatch message. Also covers release, string copies and pool_new records across blocks.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "assembler/base/fatal.hpp"
#include "assembler/base/string_pool.hpp"

namespace tarnel {
namespace {

// Passes only if FatalError is thrown with exactly this message. Any other exception type escapes
// and fails the test.
void expect_fatal(const char* message, auto&& action) {
    try {
        action();
        ADD_FAILURE() << "expected the fatal error " << message;
    } catch (const FatalError& error) {
        EXPECT_EQ(error.message, message);
    }
}

constexpr const char* mismatch = "Internal memory allocation mismatch";

// 32768 bytes fill one block exactly. After that commit no reservation is open, so 32769 fails on
// size alone.
TEST(StringPool, LargestReservationFitsABlockAndOneMoreByteDoesNot) {
    StringPool pool;
    EXPECT_EQ(pool_largest_reservation(pool), 32768);
    std::byte* room = pool_reserve(pool, 32768);
    EXPECT_EQ(room, pool.blocks.front().get());
    pool_commit(pool, 32768);
    expect_fatal(mismatch, [&] { pool_reserve(pool, 32769); });
}

TEST(StringPool, ReservationThatDoesNotFitStartsANewBlockAndAbandonsTheTail) {
    StringPool pool;
    pool_reserve(pool, 32000);
    // 32768 − 32000 = 768, too few for the next 1000.
    pool_commit(pool, 32000);  // 768 bytes left in the first block
    std::byte* big = pool_reserve(pool, 1000);
    ASSERT_EQ(pool.blocks.size(), 2u);
    EXPECT_EQ(big, pool.blocks[1].get());
    pool_commit(pool, 1000);
    // A small request that would have fitted the old tail still goes on in the new block.
    std::byte* small = pool_reserve(pool, 10);
    // Allocation continues in block 1 at offset 1000. The 768-byte tail of block 0 is never used
    // again.
    EXPECT_EQ(small, pool.blocks[1].get() + 1000);
    pool_commit(pool, 10);
}

TEST(StringPool, CommitHandsBackTheUnusedRoom) {
    StringPool pool;
    std::byte* first = pool_reserve(pool, 256);
    // Committing 0 hands back all the room, so the next reservation returns the same address.
    // After committing 21, it returns first + 21.
    pool_commit(pool, 0);
    EXPECT_EQ(pool_reserve(pool, 256), first);
    pool_commit(pool, 21);
    EXPECT_EQ(pool_reserve(pool, 256), first + 21);
    pool_commit(pool, 256);
}

TEST(StringPool, ProtocolFaultsAreFatal) {
    StringPool pool;
    // The later checks run while the 10-byte reservation made next is still open.
    expect_fatal(mismatch, [&] { pool_commit(pool, 1); });  // nothing open
    pool_reserve(pool, 10);
    expect_fatal(mismatch, [&] { pool_reserve(pool, 10); });  // two reservations in a row
    expect_fatal(mismatch, [&] { pool_commit(pool, 11); });   // more than reserved
    expect_fatal(mismatch, [&] { pool_release(pool); });      // release while one is open
}

TEST(StringPool, ReleaseFreesTheChainAndANewReservationStartsAFreshOne) {
    StringPool pool;
    for (int i = 0; i < 3; ++i) {
        pool_reserve(pool, 30000);
        pool_commit(pool, 30000);
    }
    // Two reservations of 30000 cannot share a 32768-byte block, so each one takes its own block.
    EXPECT_EQ(pool.blocks.size(), 3u);
    pool_release(pool);
    EXPECT_TRUE(pool.blocks.empty());
    // Release empties the chain but keeps the 32768-byte block size for the next chain.
    EXPECT_EQ(pool.block_size, 32768);
    std::byte* room = pool_reserve(pool, 8);
    ASSERT_EQ(pool.blocks.size(), 1u);
    EXPECT_EQ(room, pool.blocks.front().get());
    pool_commit(pool, 8);
}

TEST(StringPool, TextWithABlockOfItsOwnIsNotReusedByTheFirstReservation) {
    StringPool pool;
    // 40000 bytes exceed a block, so the text gets a block of its own, and "5" then opens another
    // one instead of going after it.
    const std::string long_text(40000, 'A');
    const char* first = pool_copy_string(pool, long_text);
    const char* second = pool_copy_string(pool, "5");
    EXPECT_EQ(first, long_text);
    EXPECT_STREQ(second, "5");
    EXPECT_EQ(pool.blocks.size(), 2u);
}

TEST(StringPool, CopiesAndRecordsStayValidAcrossBlocks) {
    StringPool pool;
    const char* first = pool_copy_string(pool, "LOOP");
    // Each copy takes 30 bytes with its terminator; 2000 of them, 60000 bytes, force more than one
    // block.
    for (int i = 0; i < 2000; ++i) pool_copy_string(pool, "filler text that fills blocks");
    struct Record {
        std::int64_t wide;
        const char* text;
    };
    Record* record = pool_new(pool, Record{42, first});
    EXPECT_STREQ(first, "LOOP");
    EXPECT_EQ(record->wide, 42);
    // pool_new places the record at its type's alignment even after odd-sized strings.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(record) % alignof(Record), 0u);
    EXPECT_GT(pool.blocks.size(), 1u);
}

}  // namespace
}  // namespace tarnel
