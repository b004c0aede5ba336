// The progress line's text, and its silence when standard error is no terminal.
#include "sweep/progress.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace vimtak::sweep {
namespace {

struct ProgressCase {
  std::uint64_t done, total;
  double seconds;
  const char* text;
  friend void PrintTo(const ProgressCase& c, std::ostream* os) {
    *os << c.done << " of " << c.total << " in " << c.seconds << " s";
  }
};

class ProgressText : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressText, ShowsDoneOfAllRateAndTimeLeft) {
  const ProgressCase& c = GetParam();
  EXPECT_EQ(progress_text(c.done, c.total, c.seconds), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ProgressText,
    ::testing::Values(
        ProgressCase{0, 1000, 0.5, "0 / 1000 designs"},
        ProgressCase{10, 1000, 0, "10 / 1000 designs"},
        ProgressCase{100, 1000, 2, "100 / 1000 designs, 50.0 per second, 18 s left"},
        ProgressCase{500, 1000, 1, "500 / 1000 designs, 500 per second, 1 s left"},
        ProgressCase{3, 1003, 6, "3 / 1003 designs, 0.5 per second, 33 min 20 s left"},
        ProgressCase{1000, 1000, 40, "1000 / 1000 designs, 25.0 per second, 0 s left"}));

struct DurationCase {
  double seconds;
  const char* text;
  friend void PrintTo(const DurationCase& c, std::ostream* os) { *os << c.seconds << " s"; }
};

class DurationText : public ::testing::TestWithParam<DurationCase> {};

TEST_P(DurationText, UsesTheTwoLargestUnits) {
  EXPECT_EQ(duration_text(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Durations, DurationText,
    ::testing::Values(DurationCase{0, "0 s"}, DurationCase{59.4, "59 s"},
                      DurationCase{59.6, "1 min 00 s"}, DurationCase{125, "2 min 05 s"},
                      DurationCase{3599, "59 min 59 s"}, DurationCase{3600, "1 h 00 min"},
                      DurationCase{7530, "2 h 05 min"}, DurationCase{-3, "0 s"}));

TEST(ProgressLine, WritesNothingWhereThereIsNoTerminal) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  {
    ProgressLine line(ends[1], 10);
    for (std::uint64_t done = 0; done <= 10; ++done) line.update(done);
    line.clear();
  }
  ::close(ends[1]);
  char byte;
  EXPECT_EQ(::read(ends[0], &byte, 1), 0) << "a pipe is no terminal: the line stays silent";
  ::close(ends[0]);
}

}  // namespace
}  // namespace vimtak::sweep
