// vimtak-sweep --shard and --merge, the real program: the shards of a grid, merged, give
// the bytes of the run over the whole grid and its companion, also from files that
// version 1.1.0 wrote; every kind of unfit file is refused with its message and status
// 2, and nothing is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sweep/result_file.h"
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

// A result file and its companion, as a run or a merge writes them.
struct Written {
  std::string table;
  std::string companion;
};

// The companion's first line, which names the grid, with its line feed.
std::string grid_line(const std::string& companion) {
  return companion.substr(0, companion.find('\n') + 1);
}

// `written` with its table changed to `table`, and its companion describing it.
Written with_table(const Written& written, std::string table) {
  TableSum sum;
  sum.add(table);
  return Written{std::move(table), grid_line(written.companion) + sum.line()};
}

// Puts `written` into `files` as NAME and NAME.sweep.
void put(std::map<std::string, std::string>& files, const std::string& name,
         const Written& written) {
  files[name] = written.table;
  files[name + ".sweep"] = written.companion;
}

// Runs the sweep over kDesigns (or `designs`) with `arguments` before the file name and
// gives the result file and its companion.
Written result_of(const std::vector<std::string>& arguments,
                  const std::string& designs = kDesigns) {
  std::vector<std::string> words = arguments;
  words.insert(words.end(), {"-j", "2", "-o", "r.csv", "d.csv"});
  const SweepOutcome outcome = run_sweep_binary({{{"d.csv", designs}}, {}, words});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  const auto file = [&](const std::string& name) {
    return outcome.files.count(name) != 0 ? outcome.files.at(name) : std::string();
  };
  return Written{file("r.csv"), file("r.csv.sweep")};
}

std::string shard_name(int k) {
  return "s" + std::to_string(k) + ".csv";
}

// The shard files of N shards of kDesigns, named s1.csv ... sN.csv, with their companions.
std::map<std::string, std::string> shard_files(int n) {
  std::map<std::string, std::string> files;
  for (int k = 1; k <= n; ++k)
    put(files, shard_name(k), result_of({"--shard", std::to_string(k) + "/" + std::to_string(n)}));
  return files;
}

const Written& whole_run() {
  static const Written whole = result_of({});
  return whole;
}

class MergedShards : public ::testing::TestWithParam<int> {};

TEST_P(MergedShards, AreTheWholeRunByteForByte) {
  const int n = GetParam();
  ASSERT_EQ(rows_of(whole_run().table).size(), 23u);
  const std::map<std::string, std::string> files = shard_files(n);
  std::vector<std::string> words = {"--merge", "all.csv"};
  for (int k = n; k >= 1; --k) words.push_back(shard_name(k));  // in any order
  const SweepOutcome merged = run_sweep_binary({files, {}, words});
  ASSERT_EQ(merged.status, 0) << merged.err;
  EXPECT_EQ(merged.files.at("all.csv"), whole_run().table);
  EXPECT_EQ(merged.files.at("all.csv.sweep"), whole_run().companion)
      << "the companion names the whole grid, and describes the table";
  EXPECT_EQ(merged.err,
            "all.csv: 23 designs from " + std::to_string(n) + (n == 1 ? " file\n" : " files\n"));
  EXPECT_EQ(merged.files.size(), files.size() + 2) << "no other file";
}

INSTANTIATE_TEST_SUITE_P(N, MergedShards, ::testing::Values(1, 2, 3, 7));

TEST(MergedShards, OfOneShardAloneAreThatShard) {
  std::map<std::string, std::string> files;
  put(files, "a.csv", result_of({"--shard", "2/3"}));
  const SweepOutcome merged =
      run_sweep_binary({{files}, {}, {"--merge", "out.csv", "a.csv", "a.csv"}});
  ASSERT_EQ(merged.status, 0) << merged.err;
  EXPECT_EQ(merged.files.at("out.csv"), files.at("a.csv"));
  EXPECT_EQ(merged.files.at("out.csv.sweep"), files.at("a.csv.sweep"));
  EXPECT_NE(files.at("a.csv.sweep").find(" shard 2/3\n"), std::string::npos);
}

// A result file that is a device (here out.csv, a link to /dev/null) is written in
// place, by the sweep and by the merge, and standard output takes the table alone: with
// no companion, neither while the run lasts nor after it.
TEST(ADeviceOrStandardOutput, HasNoCompanion) {
  const std::vector<std::vector<std::string>> runs = {{"-j", "2", "-o", "out.csv", "d.csv"},
                                                      {"--merge", "out.csv", "s1.csv", "s2.csv"},
                                                      {"-j", "2", "-o", "-", "d.csv"}};
  for (const std::vector<std::string>& words : runs) {
    SCOPED_TRACE(words.at(0) + " " + words.at(3));
    std::map<std::string, std::string> files = shard_files(2);
    files["d.csv"] = kDesigns;
    SweepInvocation invocation{files, {}, words};
    std::string work;
    invocation.prepare = [&work](const std::string& dir) {
      work = dir;
      std::filesystem::create_symlink("/dev/null", dir + "/out.csv");
    };
    bool companion_seen = false;
    invocation.interrupt_after_seconds = 0.0001;
    invocation.meddle = [&](int) {
      for (const char* name :
           {"/out.csv.sweep", "/out.csv.partial.sweep", "/-.sweep", "/-.partial.sweep"})
        companion_seen = companion_seen || std::filesystem::exists(work + name);
      return true;
    };
    const SweepOutcome outcome = run_sweep_binary(invocation);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_FALSE(companion_seen) << "while the run lasted";
    EXPECT_EQ(outcome.files, files) << "no other file";
  }
}

// ---- Files of version 1.1.0 ------------------------------------------------------------

// The files of version 1.1.0 (file_of_1_1_0) were written for kDesigns: s1.csv to
// s3.csv the shards of 3; whole.csv the whole grid; cut.csv the whole grid cut short by
// Ctrl-C with a hole (designs 1 to 10 and 12); s2_cut.csv shard 2/3 cut short by SIGTERM
// (designs 2 to 17); killed.csv.partial killed by SIGKILL (designs 1 to 4).

TEST(FilesOf110, AreOfTheGridThisVersionSweeps) {
  EXPECT_EQ(file_of_1_1_0("designs.csv"), kDesigns);
  EXPECT_EQ("# " + grid_line(whole_run().companion) + whole_run().table, file_of_1_1_0("whole.csv"))
      << "the rows of 1.1.0 are this version's";
}

struct MergeOf110 {
  const char* name;
  std::vector<std::string> of_1_1_0;  // files of 1.1.0
  std::vector<int> shards_of_this;    // shards of 3 written by this version
  friend void PrintTo(const MergeOf110& c, std::ostream* os) { *os << c.name; }
};

class MergedFilesOf110 : public ::testing::TestWithParam<MergeOf110> {};

TEST_P(MergedFilesOf110, AreTheFileThisVersionWrites) {
  std::map<std::string, std::string> files = shard_files(3);
  std::vector<std::string> words = {"--merge", "all.csv"};
  for (const std::string& name : GetParam().of_1_1_0) {
    files["old_" + name] = file_of_1_1_0(name);
    words.push_back("old_" + name);
  }
  for (int k : GetParam().shards_of_this) words.push_back(shard_name(k));
  const SweepOutcome merged = run_sweep_binary({files, {}, words});
  ASSERT_EQ(merged.status, 0) << merged.err;
  EXPECT_EQ(merged.files.at("all.csv"), whole_run().table);
  EXPECT_EQ(merged.files.at("all.csv.sweep"), whole_run().companion);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergedFilesOf110,
    ::testing::Values(MergeOf110{"the shards", {"s1.csv", "s2.csv", "s3.csv"}, {}},
                      MergeOf110{"the whole run", {"whole.csv"}, {}},
                      MergeOf110{"a run cut short and the whole run", {"cut.csv", "whole.csv"}, {}},
                      MergeOf110{"old and new shards", {"s2.csv"}, {1, 3}},
                      MergeOf110{
                          "a shard cut short beside the shards", {"s2_cut.csv", "s2.csv"}, {1, 3}}),
    [](const ::testing::TestParamInfo<MergeOf110>& info) {
      std::string name = info.param.name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

// ---- Refusals -----------------------------------------------------------------------------

// Replaces the first `from` in `text` by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The table without line `line` (1-based).
std::string without_line(const std::string& text, std::size_t line) {
  std::vector<std::string> lines = lines_of(text);
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line - 1));
  std::string joined;
  for (const std::string& l : lines) joined += l + "\n";
  return joined;
}

// The grid's fingerprint in a companion, or in the first line of a file of 1.1.0.
std::string fingerprint_of(const std::string& file) {
  const std::size_t at = file.find(" grid ") + 6;
  return file.substr(at, 16);
}

// What a companion says of its table: "4286 bytes crc64 5c1e0d3f6a2b9e11".
std::string described_in(const std::string& companion) {
  const std::size_t at = companion.find("\ntable ") + 7;
  return companion.substr(at, companion.find('\n', at) - at);
}

struct Unfit {
  const char* name;
  // The files to merge, made from the shards of 3 and the whole run.
  std::function<std::map<std::string, std::string>()> files;
  std::vector<std::string> merged;  // the files named on the command line
  // The whole of standard error; "<NAME>" stands for the fingerprint in file NAME, and
  // "[NAME]" for what companion NAME says of its table.
  std::string message;
  std::vector<std::string> folders = {};  // made beside the files
  friend void PrintTo(const Unfit& c, std::ostream* os) { *os << c.name; }
};

class MergeRefuses : public ::testing::TestWithParam<Unfit> {};

TEST_P(MergeRefuses, WithItsMessageAndStatusTwoWritingNothing) {
  const Unfit& c = GetParam();
  std::map<std::string, std::string> files = c.files();
  files["out.csv"] = "an earlier file\n";
  files["out.csv.sweep"] = "its companion\n";
  std::vector<std::string> words = {"--merge", "out.csv"};
  words.insert(words.end(), c.merged.begin(), c.merged.end());
  const SweepOutcome outcome = run_sweep_binary({files, c.folders, words});
  std::string message = c.message;
  for (const auto& [name, content] : files) {
    for (const auto& [mark, stands_for] : {std::pair{"<" + name + ">", fingerprint_of(content)},
                                           std::pair{"[" + name + "]", described_in(content)}}) {
      for (std::size_t at; (at = message.find(mark)) != std::string::npos;)
        message.replace(at, mark.size(), stands_for);
    }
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

Written shard_of_3(int k) {
  const std::map<std::string, std::string> files = shards_of_3();
  return Written{files.at(shard_name(k)), files.at(shard_name(k) + ".sweep")};
}

// The shards of 3 with shard `k` changed by `change`.
std::function<std::map<std::string, std::string>()> changed_shard(
    int k, std::function<Written(const Written&)> change) {
  return [k, change] {
    std::map<std::string, std::string> files = shards_of_3();
    put(files, shard_name(k), change(shard_of_3(k)));
    return files;
  };
}

// The shards of 3 with the table of shard `k` changed by `change`, and a companion that
// describes the new table: rows that a faulty writer, not a hand, put there.
std::function<std::map<std::string, std::string>()> rewritten_shard(
    int k, std::function<std::string(const std::string&)> change) {
  return changed_shard(k, [change](const Written& w) { return with_table(w, change(w.table)); });
}

// The shards of 3 with file `name` replaced by `content`.
std::function<std::map<std::string, std::string>()> with_file(
    const std::string& name, std::function<std::string()> content) {
  return [name, content] {
    std::map<std::string, std::string> files = shards_of_3();
    files[name] = content();
    return files;
  };
}

const std::vector<std::string> kAllThree = {"s1.csv", "s2.csv", "s3.csv"};

// Shard `k` of 3 of a grid that differs from kDesigns in design 17 alone (shard 2).
Written other_grid(int k) {
  static std::map<int, Written> shards;
  if (shards.count(k) == 0)
    shards[k] = result_of({"--shard", std::to_string(k) + "/3"}, replaced(kDesigns, "0.5", "0.6"));
  return shards[k];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeRefuses,
    ::testing::Values(
        Unfit{"a file that is missing",
              shards_of_3,
              {"s1.csv", "s2.csv", "s4.csv"},
              "cannot read s4.csv: No such file or directory"},
        Unfit{"a file that is no result file",
              with_file("d.csv", [] { return kDesigns; }),
              {"s1.csv", "d.csv"},
              "d.csv: not a result file of vimtak-sweep (no d.csv.sweep beside it names its grid)"},
        Unfit{"a result file without its companion",
              [] {
                std::map<std::string, std::string> files = shards_of_3();
                files.erase("s2.csv.sweep");
                return files;
              },
              kAllThree,
              "s2.csv: not a result file of vimtak-sweep (no s2.csv.sweep beside it names its "
              "grid)"},
        Unfit{"a companion that names no grid",
              with_file("s2.csv.sweep", [] { return std::string("the second shard\n"); }),
              kAllThree,
              "s2.csv: not a result file of vimtak-sweep (s2.csv.sweep names no grid)"},
        Unfit{"a companion that cannot be read",
              [] {
                std::map<std::string, std::string> files = shards_of_3();
                files.erase("s2.csv.sweep");
                return files;
              },
              kAllThree,
              "cannot read s2.csv.sweep: Is a directory",
              {"s2.csv.sweep"}},
        Unfit{"a file of another grid",
              [] {
                std::map<std::string, std::string> files = shards_of_3();
                put(files, "s3.csv", other_grid(3));
                return files;
              },
              kAllThree,
              "s3.csv is of another grid than s1.csv (grid <s3.csv.sweep> of 23 designs, version "
              "1.1.0, against grid <s1.csv.sweep> of 23 designs, version 1.1.0)"},
        Unfit{"a table of another grid beside this grid's companion",
              with_file("s2.csv", [] { return other_grid(2).table; }),
              kAllThree,
              "s2.csv is not the table that s2.csv.sweep describes ([s2.csv.sweep]): it was "
              "changed or replaced after it was written"},
        Unfit{"a table cut after it was written",
              changed_shard(3,
                            [](const Written& w) {
                              return Written{w.table.substr(0, w.table.size() - 10), w.companion};
                            }),
              kAllThree,
              "s3.csv is not the table that s3.csv.sweep describes ([s3.csv.sweep]): it was "
              "changed or replaced after it was written"},
        Unfit{"a file of another version",
              changed_shard(2,
                            [](const Written& w) {
                              return Written{w.table, replaced(w.companion, "vimtak-sweep 1.1.0 ",
                                                               "vimtak-sweep 1.0.9 ")};
                            }),
              kAllThree,
              "s2.csv is of another grid than s1.csv (grid <s1.csv.sweep> of 23 designs, version "
              "1.0.9, against grid <s1.csv.sweep> of 23 designs, version 1.1.0)"},
        Unfit{"a table without its header",
              rewritten_shard(2, [](const std::string& table) { return without_line(table, 1); }),
              kAllThree, "s2.csv, line 1: not the header of a result file"},
        Unfit{"a file with other columns",
              rewritten_shard(
                  2, [](const std::string& table) { return replaced(table, ",eta\n", ",margin\n"); }),
              kAllThree, "s2.csv has other columns than s1.csv"},
        // A shard killed while it wrote: its partial file, whose companion names the grid alone.
        Unfit{"a damaged last row",
              changed_shard(3,
                            [](const Written& w) {
                              return Written{w.table.substr(0, w.table.size() - 10),
                                             grid_line(w.companion)};
                            }),
              kAllThree, "s3.csv, line 8: a damaged row (--resume completes the run that wrote it)"},
        Unfit{"rows out of design order",
              rewritten_shard(1,
                              [](const std::string& table) {
                                return without_line(table + lines_of(table).at(1) + "\n", 2);
                              }),
              kAllThree,
              "s1.csv, line 9: design 1 comes after design 22; the rows are not in design "
              "order"},
        Unfit{"a design written twice in one file",
              rewritten_shard(1,
                              [](const std::string& table) {
                                const std::string row = lines_of(table).at(2) + "\n";
                                return replaced(table, row, row + row);
                              }),
              kAllThree, "s1.csv, line 4: design 4 is written twice (line 3 too)"},
        Unfit{"a design outside the file's shard",
              rewritten_shard(
                  1, [](const std::string& table) { return replaced(table, "\n4,", "\n5,"); }),
              kAllThree, "s1.csv, line 3: design 5 does not belong to shard 1/3"},
        Unfit{"overlapping designs with different results",
              [] {
                std::map<std::string, std::string> files = shards_of_3();
                put(files, "all.csv",
                    with_table(whole_run(), replaced(whole_run().table,
                                                     "\n8,1,600,10,2,3,18,12,50,40,",
                                                     "\n8,1,600,10,2,3,18,12,50,41,")));
                return files;
              },
              {"s1.csv", "s2.csv", "s3.csv", "all.csv"},
              "design 8 differs between s2.csv, line 4 and all.csv, line 9"},
        Unfit{"designs missing",
              shards_of_3,
              {"s1.csv", "s3.csv"},
              "out.csv not written: 8 designs are missing: 2, 5, 8, 11, 14, 17, 20, 23"},
        Unfit{"designs missing from a file cut short",
              [] {
                const Written cut = with_table(
                    whole_run(),
                    without_line(without_line(without_line(whole_run().table, 24), 13), 12));
                std::map<std::string, std::string> files;
                put(files, "all.csv",
                    Written{cut.table,
                            cut.companion + "cut short: interrupted after 20 of 23 designs\n"});
                return files;
              },
              {"all.csv"},
              "out.csv not written: 3 designs are missing: 11-12, 23"},
        Unfit{"one design missing",
              [] {
                std::map<std::string, std::string> files;
                put(files, "all.csv", with_table(whole_run(), without_line(whole_run().table, 12)));
                return files;
              },
              {"all.csv"},
              "out.csv not written: 1 design is missing: 11"},
        Unfit{"one design missing from a shard",
              rewritten_shard(2, [](const std::string& table) { return without_line(table, 4); }),
              {"s2.csv"},
              "out.csv not written: 1 design is missing: 8"},
        Unfit{"two designs missing from a shard",
              rewritten_shard(2,
                              [](const std::string& table) {
                                return without_line(without_line(table, 5), 4);
                              }),
              {"s2.csv"},
              "out.csv not written: 2 designs are missing: 8, 11"},
        Unfit{"the last design missing from a shard",
              rewritten_shard(2,
                              [](const std::string& table) {
                                return without_line(table, lines_of(table).size());
                              }),
              {"s2.csv"},
              "out.csv not written: 1 design is missing: 23"},
        // Files of version 1.1.0, as stored by users.
        Unfit{"a file of 1.1.0 cut short, alone",
              with_file("old.csv", [] { return file_of_1_1_0("s2_cut.csv"); }),
              {"old.csv"},
              "out.csv not written: 2 designs are missing: 20, 23"},
        Unfit{"a file of 1.1.0 with a damaged last row",
              with_file("old.csv",
                        [] {
                          const std::string file = file_of_1_1_0("s3.csv");
                          return file.substr(0, file.size() - 10);
                        }),
              {"s1.csv", "s2.csv", "old.csv"},
              "old.csv, line 9: a damaged row (--resume completes the run that wrote it)"},
        Unfit{"a file of 1.1.0 of another version",
              with_file("old.csv",
                        [] {
                          return replaced(file_of_1_1_0("s3.csv"), "# vimtak-sweep 1.1.0 ",
                                          "# vimtak-sweep 1.0.9 ");
                        }),
              {"s1.csv", "s2.csv", "old.csv"},
              "old.csv is of another grid than s1.csv (grid <s1.csv.sweep> of 23 designs, "
              "version 1.0.9, against grid <s1.csv.sweep> of 23 designs, version 1.1.0)"},
        Unfit{"a file of 1.1.0 without its header",
              with_file("old.csv",
                        [] { return lines_of(file_of_1_1_0("s3.csv")).at(0) + "\n"; }),
              {"s1.csv", "s2.csv", "old.csv"},
              "old.csv, line 2: not the header of a result file"}));

}  // namespace
}  // namespace vimtak::sweep::testing
