#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>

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
    for (std::uint32_t i = 0; i < 100000; ++i) {
        records.push_back({i, "x"});
        if (i == 299) records.append(three);  // after the first growth
    }
    ASSERT_EQ(records.size(), 100003u);
    const std::span<const Record> all = records;
    EXPECT_EQ(all[299].number, 299u);
    EXPECT_EQ(all[300].number, 100001u);
    EXPECT_STREQ(all[302].text, "c");
    EXPECT_EQ(all[303].number, 300u);
    EXPECT_EQ(records.back().number, 99999u);
    std::uint64_t sum = 0;
    for (const Record& record : records) sum += record.number;
    EXPECT_EQ(sum, 99999ull * 100000 / 2 + 100001 + 100002 + 100003);
}

TEST(RecordArray, AppendsMoreThanItsGrowthStep) {
    RecordArray<const char*> texts;
    texts.push_back("first");
    std::array<const char*, 1000> many{};
    many.fill("many");
    texts.append(many);
    texts.append({});
    ASSERT_EQ(texts.size(), 1001u);
    EXPECT_STREQ(std::span<const char* const>(texts)[1000], "many");
}

}  // namespace
}  // namespace tarnel
