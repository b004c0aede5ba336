// Shards: K of N, round robin over the grid; together they hold every design once.
#include "sweep/shard.h"

#include <gtest/gtest.h>

#include <vector>

namespace vimtak::sweep {
namespace {

TEST(Shard, TheShardsOfAGridHoldEveryDesignExactlyOnceAndDifferInSizeByAtMostOne) {
  // The sizes include 0 and values below n, so some shards are empty and their inner loop does not
  // run. With 7 designs and n = 3 the counts are 3, 2 and 2.
  for (std::uint64_t designs : {0u, 1u, 2u, 6u, 7u, 50u, 101u}) {
    for (std::uint64_t n = 1; n <= 8; ++n) {
      std::vector<int> held(designs, 0);
      std::uint64_t smallest = designs, largest = 0;
      for (std::uint64_t k = 1; k <= n; ++k) {
        const Shard shard{k, n};
        const std::uint64_t count = shard.count(designs);
        smallest = std::min(smallest, count);
        largest = std::max(largest, count);
        // Here design(p) and position(index) are checked as inverses: p counts within the shard,
        // index within the whole grid, both from 0.
        for (std::uint64_t p = 0; p < count; ++p) {
          const std::uint64_t index = shard.design(p);
          ASSERT_LT(index, designs) << k << "/" << n;
          ++held[index];
          EXPECT_EQ(shard.position(index), p);
          if (p > 0) {
            EXPECT_LT(shard.design(p - 1), index) << "grid order within a shard";
          }
        }
      }
      for (std::uint64_t i = 0; i < designs; ++i)
        EXPECT_EQ(held[i], 1) << "design " << i + 1 << " in " << n << " shards";
      // The counts are unsigned, so the inner min keeps the subtraction from wrapping below zero.
      EXPECT_LE(largest - std::min(smallest, largest), 1u) << designs << " designs, " << n;
    }
  }
}

TEST(Shard, IsRoundRobinOverTheDesignNumbers) {
  // Shard 2/3 holds the indices 1 + 3p. Index 4 is therefore its position 1, while index 5 leaves
  // remainder 2 on division by 3 and belongs to shard 3/3.
  const Shard shard{2, 3};
  EXPECT_EQ(shard.count(10), 3u);  // designs 2, 5, 8
  EXPECT_EQ(shard.design(0), 1u);
  EXPECT_EQ(shard.design(1), 4u);
  EXPECT_EQ(shard.design(2), 7u);
  EXPECT_EQ(shard.position(4), 1u);
  EXPECT_EQ(shard.position(5), std::nullopt);
  EXPECT_EQ(shard.text(), "2/3");
  EXPECT_TRUE(Shard{}.whole());
  EXPECT_FALSE(shard.whole());
}

struct ShardText {
  const char* text;
  std::optional<Shard> shard;
};

TEST(Shard, IsReadFromKSlashN) {
  // A signed K, a leading blank or trailing characters are refused, as are K = 0, K above N and N
  // = 0.
  const ShardText cases[] = {
      {"1/1", Shard{1, 1}},       {"2/7", Shard{2, 7}},   {"7/7", Shard{7, 7}},
      {"1/1000", Shard{1, 1000}}, {"0/3", std::nullopt},  {"4/3", std::nullopt},
      {"1/0", std::nullopt},      {"1", std::nullopt},    {"/3", std::nullopt},
      {"1/", std::nullopt},       {"-1/3", std::nullopt}, {"1/3/4", std::nullopt},
      {" 1/3", std::nullopt},     {"1/3x", std::nullopt}, {"", std::nullopt}};
  for (const ShardText& c : cases) EXPECT_EQ(read_shard(c.text), c.shard) << c.text;
}

}  // namespace
}  // namespace vimtak::sweep
