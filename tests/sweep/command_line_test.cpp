// The command line: options in every accepted spelling, their faults, the default
// result file name.
#include "sweep/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vimtak::sweep {
namespace {

constexpr int kCores = 6;

CommandLine parsed(const std::vector<std::string_view>& words) {
  return parse_command_line(words, kCores);
}

struct GoodCase {
  std::vector<std::string_view> words;
  const char* designs;
  const char* results;
  int workers;
  std::uint64_t max;
  friend void PrintTo(const GoodCase& c, std::ostream* os) {
    for (std::string_view w : c.words) *os << w << ' ';
  }
};

class GoodCommandLine : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodCommandLine, GivesTheOptions) {
  const GoodCase& c = GetParam();
  const CommandLine line = parsed(c.words);
  ASSERT_EQ(line.error, "");
  EXPECT_EQ(line.options.designs_path, c.designs);
  EXPECT_EQ(line.options.results_path, c.results);
  EXPECT_EQ(line.options.workers, c.workers);
  EXPECT_EQ(line.options.max_designs, c.max);
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, GoodCommandLine,
    ::testing::Values(
        GoodCase{{"d.csv"}, "d.csv", "d.results.csv", kCores, 1000000},
        GoodCase{{"-j", "1", "d.csv"}, "d.csv", "d.results.csv", 1, 1000000},
        GoodCase{{"-j3", "d.csv"}, "d.csv", "d.results.csv", 3, 1000000},
        GoodCase{{"d.csv", "--jobs=4"}, "d.csv", "d.results.csv", 4, 1000000},
        GoodCase{{"--jobs", "2", "d.csv"}, "d.csv", "d.results.csv", 2, 1000000},
        GoodCase{{"-o", "-", "d.csv"}, "d.csv", "-", kCores, 1000000},
        GoodCase{{"-oout.csv", "d.csv"}, "d.csv", "out.csv", kCores, 1000000},
        GoodCase{{"d.csv", "--max", "5000000"}, "d.csv", "d.results.csv", kCores, 5000000},
        GoodCase{{"--max=10", "d.csv"}, "d.csv", "d.results.csv", kCores, 10},
        GoodCase{{"--", "-odd.csv"}, "-odd.csv", "-odd.results.csv", kCores, 1000000}));

struct BadCase {
  std::vector<std::string_view> words;
  const char* error;
  friend void PrintTo(const BadCase& c, std::ostream* os) {
    for (std::string_view w : c.words) *os << w << ' ';
  }
};

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, SaysWhatIsWrong) {
  EXPECT_EQ(parsed(GetParam().words).error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadCommandLine,
    ::testing::Values(BadCase{{}, "no design file given"},
                      BadCase{{"a.csv", "b.csv"}, "more than one design file given"},
                      BadCase{{"-j", "0", "d.csv"}, "-j needs a whole number from 1 to 4096"},
                      BadCase{{"-jx", "d.csv"}, "-j needs a whole number from 1 to 4096"},
                      BadCase{{"d.csv", "-j"}, "-j needs a whole number from 1 to 4096"},
                      BadCase{{"--max=-5", "d.csv"},
                              "--max needs a whole number from 1 to 18446744073709551615"},
                      BadCase{{"d.csv", "-o"}, "-o needs a file name, or - for standard output"},
                      BadCase{{"--quiet", "d.csv"}, "unknown option --quiet"},
                      BadCase{{"-", "d.csv"}, "unknown option -"}));

TEST(CommandLine, HelpNeedsNoFile) {
  const CommandLine line = parsed({"--help"});
  EXPECT_EQ(line.error, "");
  EXPECT_TRUE(line.options.help);
}

struct PathCase {
  const char* designs;
  const char* results;
  friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.designs; }
};

class ResultsPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(ResultsPath, LiesBesideTheDesignFile) {
  EXPECT_EQ(default_results_path(GetParam().designs), GetParam().results);
}

INSTANTIATE_TEST_SUITE_P(Names, ResultsPath,
                         ::testing::Values(PathCase{"designs.csv", "designs.results.csv"},
                                           PathCase{"study/grid.csv", "study/grid.results.csv"},
                                           PathCase{"grid", "grid.results.csv"},
                                           PathCase{"grid.txt", "grid.txt.results.csv"},
                                           PathCase{"study/.csv", "study/.csv.results.csv"},
                                           PathCase{"a.csv/grid", "a.csv/grid.results.csv"}));

}  // namespace
}  // namespace vimtak::sweep
