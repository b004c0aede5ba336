// The progress line's text, and its lines where standard error is no terminal: a pipe
// or a file, as a batch job's log is. The clock is the test's; the descriptors are real.
#include "sweep/progress.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace vimtak::sweep {
namespace {

// Checks the wording of the progress line and the moments at which it is written. Two suites
// compare progress_text and duration_text with expected strings. The log suite drives a
// ProgressLine through logged, with a clock that the case moves by hand, then reads the descriptor
// back and splits the text into lines. Each log case runs on a pipe and again on a file, and both
// must give the same lines.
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

// The rate is done / seconds and the time left is the remaining designs over that rate: 3 in 6 s
// is 0.5 per second, so 1000 more take 2000 s, or 33 min 20 s. With no design done or no time
// passed there is no rate, and the line stops after the counts.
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

// Seconds are rounded before they are split into units, so 59.6 gives 1 min 00 s and not 60 s.
// From an hour on the seconds are dropped: 7530 s is 2 h 05 min 30 s. A negative time counts as
// zero.
INSTANTIATE_TEST_SUITE_P(
    Durations, DurationText,
    ::testing::Values(DurationCase{0, "0 s"}, DurationCase{59.4, "59 s"},
                      DurationCase{59.6, "1 min 00 s"}, DurationCase{125, "2 min 05 s"},
                      DurationCase{3599, "59 min 59 s"}, DurationCase{3600, "1 h 00 min"},
                      DurationCase{7530, "2 h 05 min"}, DurationCase{-3, "0 s"}));

TEST(ProgressLine, ARunShorterThanTheIntervalWritesNothingWhereThereIsNoTerminal) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  {
    ProgressLine line(ends[1], 10);
    for (std::uint64_t done = 0; done <= 10; ++done) line.update(done);
    line.finish(10);
  }
  ::close(ends[1]);
  // A read on an empty pipe returns 0 only when no write end is open, so the close above must come
  // first; otherwise this call would wait.
  char byte;
  EXPECT_EQ(::read(ends[0], &byte, 1), 0) << "a pipe is no terminal, and the run was short";
  ::close(ends[0]);
}

// A clock the test sets, in seconds from the start of the run.
struct TestClock {
  double seconds = 0;
  ProgressLine::Clock::time_point now() const {
    return ProgressLine::Clock::time_point{} +
           std::chrono::duration_cast<ProgressLine::Clock::duration>(
               std::chrono::duration<double>(seconds));
  }
};

// What a log gets from a run of 1000 designs whose progress is updated at the given
// times with the given counts, and then finished.
struct LogCase {
  const char* name;
  std::vector<std::pair<double, std::uint64_t>> updates;  // seconds, designs done
  std::pair<double, std::uint64_t> end;
  std::vector<std::string> lines;
  friend void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name; }
};

// Runs the updates and the end of `c` with `fd` as the progress line's descriptor.
void logged(const LogCase& c, int fd) {
  TestClock clock;
  // The clock is captured by reference, so the line sees each time set below. It is built while
  // the clock stands at 0, which makes the case's times seconds since the start.
  ProgressLine line(fd, 1000, [&clock] { return clock.now(); });
  for (const auto& [seconds, done] : c.updates) {
    clock.seconds = seconds;
    line.update(done);
  }
  clock.seconds = c.end.first;
  line.finish(c.end.second);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  // After the loop, start is just past the last line feed; a tail without one would leave it short
  // of the size.
  EXPECT_EQ(start, text.size()) << "every line ends with a line feed: " << text;
  return lines;
}

std::string read_all(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  return text;
}

class ProgressLog : public ::testing::TestWithParam<LogCase> {};

TEST_P(ProgressLog, OnAPipeALineEveryIntervalAndOneAtTheEnd) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // Everything is written before anything is read, in one thread, so a case's lines must fit in
  // the pipe's buffer.
  logged(GetParam(), ends[1]);
  ::close(ends[1]);
  EXPECT_EQ(lines_of(read_all(ends[0])), GetParam().lines);
  ::close(ends[0]);
}

TEST_P(ProgressLog, InAFileTheSame) {
  char name[] = "/tmp/progress_log_XXXXXX";
  const int fd = ::mkstemp(name);
  ASSERT_GE(fd, 0);
  ::unlink(name);
  logged(GetParam(), fd);
  // Writing left the offset at the end of the file, where a read would find nothing.
  ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
  EXPECT_EQ(lines_of(read_all(fd)), GetParam().lines);
  ::close(fd);
}

static_assert(kLogInterval == std::chrono::seconds(10), "the times below are 10 s apart");

// The interval is inclusive: after a line at 10.5 s, 20 s is too early and 20.5 s writes. The end
// writes its line even 9 s after the last one, but nothing if the run ended before 10 s. The time
// left uses the unrounded rate: 20 designs in 65 s leave 980 * 65 / 20 = 3185 s, or 53 min 05 s.
INSTANTIATE_TEST_SUITE_P(
    Runs, ProgressLog,
    ::testing::Values(
        LogCase{
            "ended before the first interval", {{0.5, 5}, {5, 50}, {9.99, 99}}, {9.995, 1000}, {}},
        LogCase{"a line at 10 s, then at the end",
                {{9.99, 99}, {10, 100}, {12, 120}, {19.9, 199}},
                {20, 1000},
                {"100 / 1000 designs, 10.0 per second, 1 min 30 s left",
                 "1000 / 1000 designs, 50.0 per second, 0 s left"}},
        LogCase{"the interval counts from the last line, not from the start",
                {{10.5, 105}, {20, 200}, {20.5, 205}, {31, 310}},
                {40, 400},
                {"105 / 1000 designs, 10.0 per second, 1 min 30 s left",
                 "205 / 1000 designs, 10.0 per second, 1 min 20 s left",
                 "310 / 1000 designs, 10.0 per second, 1 min 09 s left",
                 "400 / 1000 designs, 10.0 per second, 1 min 00 s left"}},
        LogCase{"a pause (a suspended job) gives one line, not one per interval missed",
                {{1, 10}, {65, 20}, {66, 30}},
                {70, 1000},
                {"20 / 1000 designs, 0.3 per second, 53 min 05 s left",
                 "1000 / 1000 designs, 14.3 per second, 0 s left"}},
        LogCase{"nothing done by the first interval",
                {{10, 0}},
                {11, 0},
                {"0 / 1000 designs", "0 / 1000 designs"}}),
    [](const ::testing::TestParamInfo<LogCase>& info) {
      // GoogleTest refuses spaces and punctuation in test names, so only letters and digits are
      // kept; the results must stay distinct.
      std::string name;
      for (const char* c = info.param.name; *c != 0; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

}  // namespace
}  // namespace vimtak::sweep
