// Rows arrive in any order and leave in the order of their numbers.
#include "sweep/ordered_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vimtak::sweep {
namespace {

// Feeds numbered rows to OrderedRows, whose callback appends each released row to a string, so the
// string shows what has left and in which order. The parameterised cases check it after each
// arrival; the other tests cover gaps that never close and a first number other than 0. Entry i of
// written_after is the whole output so far, not just what arrival i released.
struct Arrival {
  std::vector<std::uint64_t> order;        // the numbers as they finish
  std::vector<std::string> written_after;  // what has been written after each arrival
  friend void PrintTo(const Arrival& c, std::ostream* os) {
    for (std::uint64_t i : c.order) *os << i << ' ';
  }
};

class OrderedArrival : public ::testing::TestWithParam<Arrival> {};

TEST_P(OrderedArrival, WritesEachRowOnceEveryRowBeforeItIsWritten) {
  const Arrival& c = GetParam();
  std::string written;
  OrderedRows rows([&written](std::string_view row) { written += row; });
  for (std::size_t i = 0; i < c.order.size(); ++i) {
    // A row ahead of its turn waits: for 0, 3, 1, 4, 2, 5 the output stays "01" when 4 arrives,
    // then 2 releases 2, 3 and 4 together.
    rows.add(c.order[i], std::to_string(c.order[i]));
    EXPECT_EQ(written, c.written_after[i]) << "after row " << c.order[i];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, OrderedArrival,
    ::testing::Values(Arrival{{0, 1, 2}, {"0", "01", "012"}}, Arrival{{2, 1, 0}, {"", "", "012"}},
                      Arrival{{1, 0, 3, 2, 4}, {"", "01", "01", "0123", "01234"}},
                      Arrival{{0, 3, 1, 4, 2, 5}, {"0", "0", "01", "01", "01234", "012345"}}));

TEST(OrderedRows, ACutShortRunKeepsTheRowsBehindAGapInOrder) {
  std::string written;
  OrderedRows rows([&written](std::string_view row) { written += row; });
  // Rows 1 and 3 never come, so 2, 4 and 5 stay held until write_waiting.
  for (std::uint64_t index : {0u, 4u, 2u, 5u}) rows.add(index, std::to_string(index));
  EXPECT_EQ(written, "0");
  rows.write_waiting();
  EXPECT_EQ(written, "0245");
  rows.write_waiting();
  EXPECT_EQ(written, "0245") << "rows are written only once";
}

TEST(OrderedRows, StartAfterTheRowsWrittenAlready) {
  std::string written;
  OrderedRows rows([&written](std::string_view row) { written += row; }, 7);
  rows.add(9, "9");
  rows.add(8, "8");
  EXPECT_EQ(written, "");
  rows.add(7, "7");
  EXPECT_EQ(written, "789");
}

}  // namespace
}  // namespace vimtak::sweep
