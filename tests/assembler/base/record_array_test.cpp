/*
 * Tests that RecordArray keeps records in order across block growth when push_back and append are
 * mixed, and that its span view, size, back and range-for agree. It also appends a run larger than
 * one growth step, and an empty range.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "assembler/base/record_array.hpp"

namespace tarnel {
namespace {

struct Record {
    std::uint32_t number;
    const char* text;
};

TEST(RecordArray, KeepsRecordsInOrderAcrossGrowth) {
    RecordArray<Record> records;
    EXPECT_TRUE(std::span<const Record>(records).empty());
    const std::array<Record, 3> three{{{100001, "a"}, {100002, "b"}, {100003, "c"}}};
    // The first block holds 128 KiB, 8,192 records of 16 bytes: the three come after its growth.
    constexpr std::uint32_t before_three = 9000;
    for (std::uint32_t i = 0; i < 100000; ++i) {
        records.push_back({i, "x"});
        // When i is 8999, 9000 records are in, so the three land at indexes 9000 to 9002 and the
        // record for i = 9000 lands at 9003.
        if (i + 1 == before_three) records.append(three);
    }
    ASSERT_EQ(records.size(), 100003u);
    const std::span<const Record> all = records;
    EXPECT_EQ(all[before_three - 1].number, before_three - 1);
    EXPECT_EQ(all[before_three].number, 100001u);
    EXPECT_STREQ(all[before_three + 2].text, "c");
    EXPECT_EQ(all[before_three + 3].number, before_three);
    EXPECT_EQ(records.back().number, 99999u);
    std::uint64_t sum = 0;
    for (const Record& record : records) sum += record.number;
    // The numbers 0 to 99999 add up to 99999 × 100000 / 2, plus the three appended numbers.
    EXPECT_EQ(sum, 99999ull * 100000 / 2 + 100001 + 100002 + 100003);
}

TEST(RecordArray, AppendsMoreThanItsGrowthStep) {
    RecordArray<const char*> texts;
    texts.push_back("first");
    // More than the first block's 16,384 texts and half as many again.
    const std::vector<const char*> many(30000, "many");
    texts.append(many);
    // An empty append changes nothing: the size stays 1 + 30000.
    texts.append({});
    ASSERT_EQ(texts.size(), 30001u);
    EXPECT_STREQ(std::span<const char* const>(texts)[30000], "many");
}

}  // namespace
}  // namespace tarnel
