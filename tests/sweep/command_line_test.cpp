// The command line: options in every accepted spelling, their faults, the default
// result file name.
#include "sweep/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vimtak::sweep {
namespace {

// Passed to the parser as the worker count to use where no -j is given, so the expected numbers do
// not depend on the machine that runs the tests.
constexpr int kCores = 6;

tool::Result<SweepOptions> parsed(const std::vector<std::string_view>& words) {
  return parse_command_line(words, kCores);
}

struct GoodCase {
  std::vector<std::string_view> words;
  const char* designs;
  const char* results;
  int workers;
  std::uint64_t max;
  // GoogleTest prints a parameter through this function, so a failing case shows up as the command
  // line it stands for.
  friend void PrintTo(const GoodCase& c, std::ostream* os) {
    for (std::string_view w : c.words) *os << w << ' ';
  }
};

class GoodCommandLine : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodCommandLine, GivesTheOptions) {
  const GoodCase& c = GetParam();
  const tool::Result<SweepOptions> line = parsed(c.words);
  // The assertion ends the test on a failed parse, before the lines below reach into options that
  // a failure does not hold.
  ASSERT_TRUE(line) << line.outcome().message();
  EXPECT_EQ(line->designs_path, c.designs);
  EXPECT_EQ(line->results_path, c.results);
  EXPECT_EQ(line->workers, c.workers);
  EXPECT_EQ(line->max_designs, c.max);
}

// The short options are tried with their value apart and joined, the long ones with a blank and
// with =, and options stand on either side of the file. After -- a word with a leading dash is a
// file name. For -o a lone - is kept as the path itself, and 1000000 is the design limit where
// --max is absent.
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

// The whole message is compared, so a change to the parser's wording needs the same change in
// these cases.
TEST_P(BadCommandLine, SaysWhatIsWrong) {
  const tool::Result<SweepOptions> line = parsed(GetParam().words);
  ASSERT_FALSE(line);
  EXPECT_EQ(line.outcome().failure(), tool::Failure::BadInput);
  EXPECT_EQ(line.outcome().message(), GetParam().error);
}

// An option left without its value at the end of the line gets the same message as one with a bad
// value. With --resume r.csv alone, r.csv is the option's value, so the design file is still
// lacking. The upper bound in the --max message is 2^64 - 1, the greatest std::uint64_t.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadCommandLine,
    ::testing::Values(
        BadCase{{}, "no design file given"},
        BadCase{{"a.csv", "b.csv"}, "more than one design file given"},
        BadCase{{"-j", "0", "d.csv"}, "-j needs a whole number from 1 to 4096"},
        BadCase{{"-jx", "d.csv"}, "-j needs a whole number from 1 to 4096"},
        BadCase{{"d.csv", "-j"}, "-j needs a whole number from 1 to 4096"},
        BadCase{{"--max=-5", "d.csv"}, "--max needs a whole number from 1 to 18446744073709551615"},
        BadCase{{"d.csv", "-o"}, "-o needs a file name, or - for standard output"},
        BadCase{{"--quiet", "d.csv"}, "unknown option \"--quiet\""},
        BadCase{{"-", "d.csv"}, "unknown option -"},
        BadCase{{"--shard", "0/3", "d.csv"},
                "--shard needs K/N, two whole numbers with 1 <= K <= N"},
        BadCase{{"--shard=4/3", "d.csv"}, "--shard needs K/N, two whole numbers with 1 <= K <= N"},
        BadCase{{"d.csv", "--shard"}, "--shard needs K/N, two whole numbers with 1 <= K <= N"},
        BadCase{{"--resume", "-", "d.csv"}, "--resume needs a file name"},
        BadCase{{"d.csv", "--resume"}, "--resume needs a file name"},
        BadCase{{"--resume", "r.csv"}, "no design file given"},
        BadCase{{"--resume", "r.csv", "-o", "s.csv", "d.csv"},
                "-o and --resume cannot be given together"},
        BadCase{{"-o", "a.csv", "-o", "b.csv", "d.csv"}, "-o is given twice"},
        BadCase{{"--merge", "out.csv"}, "--merge needs the files to join after OUT"},
        BadCase{{"--merge", "out.csv", "-j", "2", "a.csv"}, "--merge takes no other option"},
        BadCase{{"--merge", "out.csv", "--shard", "1/2", "a.csv"}, "--merge takes no other option"},
        BadCase{{"--merge", "out.csv", "--resume", "r.csv", "a.csv"},
                "--resume and --merge cannot be given together"},
        BadCase{{"--merge", "-", "a.csv"}, "--merge needs a file name"}));

// The file given to --resume lands in results_path, and the `resume` flag tells it from one given
// to -o. Without --shard the shard is 1 of 1, and K may equal N, as in 2/2.
TEST(CommandLine, ShardAndResumeAreTaken) {
  const tool::Result<SweepOptions> line =
      parsed({"--shard", "3/7", "--resume", "r.csv", "-j", "2", "d.csv"});
  ASSERT_TRUE(line) << line.outcome().message();
  EXPECT_EQ(line->shard, (Shard{3, 7}));
  EXPECT_TRUE(line->resume);
  EXPECT_FALSE(line->merge);
  EXPECT_EQ(line->results_path, "r.csv");
  EXPECT_EQ(line->designs_path, "d.csv");
  EXPECT_EQ(parsed({"d.csv"})->shard, (Shard{1, 1}));
  EXPECT_EQ(parsed({"--shard=2/2", "d.csv"})->shard, (Shard{2, 2}));
}

// The first word after --merge is the output and the rest are the inputs in their order; -- lets
// -c.csv through as a file name and is not listed itself.
TEST(CommandLine, MergeTakesItsOutputAndEveryFileAfterIt) {
  const tool::Result<SweepOptions> line =
      parsed({"--merge", "all.csv", "a.csv", "b.csv", "--", "-c.csv"});
  ASSERT_TRUE(line) << line.outcome().message();
  EXPECT_TRUE(line->merge);
  EXPECT_EQ(line->results_path, "all.csv");
  EXPECT_EQ(line->merge_inputs, (std::vector<std::string>{"a.csv", "b.csv", "-c.csv"}));
}

// An empty command line is refused for want of a design file, whereas --version alone must parse;
// the same holds for --help below.
TEST(CommandLine, VersionNeedsNoFile) {
  const tool::Result<SweepOptions> line = parsed({"--version"});
  ASSERT_TRUE(line) << line.outcome().message();
  EXPECT_TRUE(line->version);
}

TEST(CommandLine, HelpNeedsNoFile) {
  const tool::Result<SweepOptions> line = parsed({"--help"});
  ASSERT_TRUE(line) << line.outcome().message();
  EXPECT_TRUE(line->help);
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

// The ending .csv is replaced where a name stands before it in the last part of the path. So
// grid.txt keeps its ending, study/.csv is taken as a name without one, and the .csv of the folder
// a.csv is left alone.
INSTANTIATE_TEST_SUITE_P(Names, ResultsPath,
                         ::testing::Values(PathCase{"designs.csv", "designs.results.csv"},
                                           PathCase{"study/grid.csv", "study/grid.results.csv"},
                                           PathCase{"grid", "grid.results.csv"},
                                           PathCase{"grid.txt", "grid.txt.results.csv"},
                                           PathCase{"study/.csv", "study/.csv.results.csv"},
                                           PathCase{"a.csv/grid", "a.csv/grid.results.csv"}));

}  // namespace
}  // namespace vimtak::sweep
