// vimtak-sweep --shard and --merge, the real program: the shards of a grid, merged, give
// the bytes of the run over the whole grid; every kind of unfit file is refused with
// its message and status 2, and nothing is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sweep_binary.h"

namespace vimtak::sweep::testing {
namespace {

// 23 designs, a prime number of them, so that no N of 2, 3 or 7 divides the grid, with
// converged, fold-over, error and not-converged designs.
const std::string kDesigns =
    "prpos,gs,skr,po,parmat,deln,delk,bn,bk\n"
    "1,600,10,2,3,14:22:2,12,40:60:10,40\n"
    "1,600,10,2,7,20,12,60,40\n"
    "1,600,10,0.5,3,20,12,60,40\n"
    "0,600,10,2,3:4:1,20,12,60:80:10,40\n";

// Runs the sweep over kDesigns (or `designs`) with `arguments` before the file name and
// gives the result file.
std::string result_of(const std::vector<std::string>& arguments,
                      const std::string& designs = kDesigns) {
  std::vector<std::string> words = arguments;
  words.insert(words.end(), {"-j", "2", "-o", "r.csv", "d.csv"});
  const SweepOutcome outcome = run_sweep_binary({{{"d.csv", designs}}, {}, words});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  return outcome.files.count("r.csv") != 0 ? outcome.files.at("r.csv") : std::string();
}

std::string shard_name(int k) {
  return "s" + std::to_string(k) + ".csv";
}

// The shard files of N shards of kDesigns, named s1.csv ... sN.csv.
std::map<std::string, std::string> shard_files(int n) {
  std::map<std::string, std::string> files;
  for (int k = 1; k <= n; ++k)
    files[shard_name(k)] = result_of({"--shard", std::to_string(k) + "/" + std::to_string(n)});
  return files;
}

const std::string& whole_run() {
  static const std::string whole = result_of({});
  return whole;
}

class MergedShards : public ::testing::TestWithParam<int> {};

TEST_P(MergedShards, AreTheWholeRunByteForByte) {
  const int n = GetParam();
  ASSERT_EQ(rows_of(whole_run()).size(), 23u);
  const std::map<std::string, std::string> files = shard_files(n);
  std::vector<std::string> words = {"--merge", "all.csv"};
  for (int k = n; k >= 1; --k) words.push_back(shard_name(k));  // in any order
  const SweepOutcome merged = run_sweep_binary({files, {}, words});
  ASSERT_EQ(merged.status, 0) << merged.err;
  EXPECT_EQ(merged.files.at("all.csv"), whole_run());
  EXPECT_EQ(merged.err,
            "all.csv: 23 designs from " + std::to_string(n) + (n == 1 ? " file\n" : " files\n"));
  EXPECT_EQ(merged.files.size(), files.size() + 1) << "no other file";
}

INSTANTIATE_TEST_SUITE_P(N, MergedShards, ::testing::Values(1, 2, 3, 7));

TEST(MergedShards, OfOneShardAloneAreThatShard) {
  const std::map<std::string, std::string> files = {{"a.csv", result_of({"--shard", "2/3"})}};
  const SweepOutcome merged =
      run_sweep_binary({{files}, {}, {"--merge", "out.csv", "a.csv", "a.csv"}});
  ASSERT_EQ(merged.status, 0) << merged.err;
  EXPECT_EQ(merged.files.at("out.csv"), files.at("a.csv"));
}

// ---- Refusals -----------------------------------------------------------------------------

// Replaces the first `from` in `text` by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The result file without line `line` (1-based).
std::string without_line(const std::string& text, std::size_t line) {
  std::vector<std::string> lines = lines_of(text);
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line - 1));
  std::string joined;
  for (const std::string& l : lines) joined += l + "\n";
  return joined;
}

// The grid's fingerprint in the first line of a result file.
std::string fingerprint_of(const std::string& results) {
  const std::size_t at = results.find(" grid ") + 6;
  return results.substr(at, 16);
}

struct Unfit {
  const char* name;
  // The files to merge, made from the shards of 3 and the whole run.
  std::function<std::map<std::string, std::string>()> files;
  std::vector<std::string> merged;  // the files named on the command line
  // The whole of standard error; "<NAME>" stands for the fingerprint in file NAME.
  std::string message;
  friend void PrintTo(const Unfit& c, std::ostream* os) { *os << c.name; }
};

class MergeRefuses : public ::testing::TestWithParam<Unfit> {};

TEST_P(MergeRefuses, WithItsMessageAndStatusTwoWritingNothing) {
  const Unfit& c = GetParam();
  std::map<std::string, std::string> files = c.files();
  files["out.csv"] = "an earlier file\n";
  std::vector<std::string> words = {"--merge", "out.csv"};
  words.insert(words.end(), c.merged.begin(), c.merged.end());
  const SweepOutcome outcome = run_sweep_binary({files, {}, words});
  std::string message = c.message;
  for (const auto& [name, content] : files) {
    const std::string mark = "<" + name + ">";
    for (std::size_t at; (at = message.find(mark)) != std::string::npos;)
      message.replace(at, mark.size(), fingerprint_of(content));
  }
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.err, "vimtak-sweep: " + message + "\n");
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.files, files) << "every file as it was, and no other";
}

std::map<std::string, std::string> shards_of_3() {
  static const std::map<std::string, std::string> files = shard_files(3);
  return files;
}

// The shards of 3 with shard `k` changed by `change`.
std::function<std::map<std::string, std::string>()> changed_shard(
    int k, std::function<std::string(const std::string&)> change) {
  return [k, change] {
    std::map<std::string, std::string> files = shards_of_3();
    files[shard_name(k)] = change(files[shard_name(k)]);
    return files;
  };
}

const std::vector<std::string> kAllThree = {"s1.csv", "s2.csv", "s3.csv"};

std::string other_grid() {
  static const std::string other = result_of({"--shard", "3/3"}, replaced(kDesigns, "0.5", "0.6"));
  return other;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeRefuses,
    ::testing::Values(
        Unfit{"a file that is missing",
              shards_of_3,
              {"s1.csv", "s2.csv", "s4.csv"},
              "cannot read s4.csv: No such file or directory"},
        Unfit{"a file that is no result file",
              [] {
                std::map<std::string, std::string> files = shards_of_3();
                files["d.csv"] = kDesigns;
                return files;
              },
              {"s1.csv", "d.csv"},
              "d.csv: not a result file of vimtak-sweep (its first line names no grid)"},
        Unfit{"a file of another grid",
              [] {
                std::map<std::string, std::string> files = shards_of_3();
                files["s3.csv"] = other_grid();
                return files;
              },
              kAllThree,
              "s3.csv is of another grid than s1.csv (grid <s3.csv> of 23 designs, version "
              "1.1.0, against grid <s1.csv> of 23 designs, version 1.1.0)"},
        Unfit{"a file of another version",
              changed_shard(2,
                            [](const std::string& file) {
                              return replaced(file, "# vimtak-sweep 1.1.0 ",
                                              "# vimtak-sweep 1.0.9 ");
                            }),
              kAllThree,
              "s2.csv is of another grid than s1.csv (grid <s1.csv> of 23 designs, version "
              "1.0.9, against grid <s1.csv> of 23 designs, version 1.1.0)"},
        Unfit{"a file with other columns",
              changed_shard(
                  2, [](const std::string& file) { return replaced(file, ",eta\n", ",margin\n"); }),
              kAllThree, "s2.csv has other columns than s1.csv"},
        Unfit{
            "a damaged last row",
            changed_shard(3,
                          [](const std::string& file) { return file.substr(0, file.size() - 10); }),
            kAllThree, "s3.csv, line 9: a damaged row (--resume completes the run that wrote it)"},
        Unfit{"rows out of design order",
              changed_shard(1,
                            [](const std::string& file) {
                              return without_line(file + lines_of(file).at(2) + "\n", 3);
                            }),
              kAllThree,
              "s1.csv, line 10: design 1 comes after design 22; the rows are not in design "
              "order"},
        Unfit{"a design written twice in one file",
              changed_shard(1,
                            [](const std::string& file) {
                              const std::string row = lines_of(file).at(3) + "\n";
                              return replaced(file, row, row + row);
                            }),
              kAllThree, "s1.csv, line 5: design 4 is written twice (line 4 too)"},
        Unfit{"a design outside the file's shard",
              changed_shard(1,
                            [](const std::string& file) { return replaced(file, "\n4,", "\n5,"); }),
              kAllThree, "s1.csv, line 4: design 5 does not belong to shard 1/3"},
        Unfit{"overlapping designs with different results",
              [] {
                std::map<std::string, std::string> files = shards_of_3();
                files["all.csv"] = replaced(whole_run(), "\n8,1,600,10,2,3,18,12,50,40,",
                                            "\n8,1,600,10,2,3,18,12,50,41,");
                return files;
              },
              {"s1.csv", "s2.csv", "s3.csv", "all.csv"},
              "design 8 differs between s2.csv, line 5 and all.csv, line 10"},
        Unfit{"designs missing",
              shards_of_3,
              {"s1.csv", "s3.csv"},
              "out.csv not written: 8 designs are missing: 2, 5, 8, 11, 14, 17, 20, 23"},
        Unfit{"designs missing from a file cut short",
              [] {
                std::map<std::string, std::string> files;
                files["all.csv"] =
                    without_line(without_line(without_line(whole_run(), 25), 14), 13) +
                    "# cut short: interrupted after 20 of 23 designs\n";
                return files;
              },
              {"all.csv"},
              "out.csv not written: 3 designs are missing: 11-12, 23"},
        Unfit{
            "one design missing",
            [] {
              return std::map<std::string, std::string>{{"all.csv", without_line(whole_run(), 13)}};
            },
            {"all.csv"},
            "out.csv not written: 1 design is missing: 11"},
        Unfit{"one design missing from a shard",
              changed_shard(2, [](const std::string& file) { return without_line(file, 5); }),
              {"s2.csv"},
              "out.csv not written: 1 design is missing: 8"},
        Unfit{"two designs missing from a shard",
              changed_shard(2,
                            [](const std::string& file) {
                              return without_line(without_line(file, 6), 5);
                            }),
              {"s2.csv"},
              "out.csv not written: 2 designs are missing: 8, 11"},
        Unfit{"the last design missing from a shard",
              changed_shard(2,
                            [](const std::string& file) {
                              return without_line(file, lines_of(file).size());
                            }),
              {"s2.csv"},
              "out.csv not written: 1 design is missing: 23"}));

}  // namespace
}  // namespace vimtak::sweep::testing
