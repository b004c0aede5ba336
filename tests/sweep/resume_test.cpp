// vimtak-sweep --resume, the real program: a run killed at a random point (the program
// and its workers), cut short by Ctrl-C or by a file-size limit, or left with a damaged
// partial file, also by version 1.1.0, is continued into the bytes of the uninterrupted
// run and its companion, computing only the designs missing; a file of another grid, or
// one whose companion is missing or names no grid, is refused.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "sweep_binary.h"

namespace vimtak::sweep::testing {
namespace {

// 451 designs: about two seconds with two workers.
const std::string kLongGrid =
    "prpos,gs,skr,po,parmat,deln,delk,bn,bk\n"
    "1,600,10,2,3,15:35:0.5,12,40:50:1,40\n";

// 23 designs with every ending.
const std::string kShortGrid =
    "prpos,gs,skr,po,parmat,deln,delk,bn,bk\n"
    "1,600,10,2,3,14:22:2,12,40:60:10,40\n"
    "1,600,10,2,7,20,12,60,40\n"
    "1,600,10,0.5,3,20,12,60,40\n"
    "0,600,10,2,3:4:1,20,12,60:80:10,40\n";

SweepOutcome sweep(std::map<std::string, std::string> files, std::vector<std::string> words) {
  return run_sweep_binary({std::move(files), {}, std::move(words)});
}

// The result file and its companion of the uninterrupted run over `grid`.
const std::map<std::string, std::string>& uninterrupted_run(const std::string& grid) {
  static std::map<std::string, std::map<std::string, std::string>> runs;
  if (runs.count(grid) == 0) {
    const SweepOutcome outcome = sweep({{"d.csv", grid}}, {"-j", "2", "-o", "r.csv", "d.csv"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    runs[grid] = outcome.files;
  }
  return runs[grid];
}

const std::string& uninterrupted(const std::string& grid) {
  return uninterrupted_run(grid).at("r.csv");
}

// The companion of a partial file of the run over `grid`: the grid's line alone.
std::string partial_companion(const std::string& grid) {
  const std::string& companion = uninterrupted_run(grid).at("r.csv.sweep");
  return companion.substr(0, companion.find('\n') + 1);
}

// A partial file r.csv.partial of the run over `grid`, and its companion.
std::map<std::string, std::string> partial_files(const std::string& partial,
                                                 const std::string& grid = kShortGrid) {
  return {{"r.csv.partial", partial}, {"r.csv.partial.sweep", partial_companion(grid)}};
}

// The number of whole rows in a partial or result file (lines ended by a line feed after
// the header).
std::size_t whole_rows(const std::string& file) {
  std::size_t lines = 0;
  for (char c : file) lines += c == '\n' ? 1 : 0;
  return lines < 1 ? 0 : lines - 1;
}

// Continues the run whose files are `files` and checks that it ends as the
// uninterrupted run, having computed `computed` designs.
void expect_resumed(std::map<std::string, std::string> files, const std::string& grid,
                    std::size_t kept, const std::vector<std::string>& more = {},
                    const std::string& note = {}) {
  files["d.csv"] = grid;
  std::vector<std::string> words = {"--resume", "r.csv", "-j", "2"};
  words.insert(words.end(), more.begin(), more.end());
  words.push_back("d.csv");
  const SweepOutcome resumed = sweep(files, words);
  ASSERT_EQ(resumed.status, 0) << resumed.err;
  const std::string& expected = uninterrupted(grid);
  const std::size_t designs = rows_of(expected).size();
  std::map<std::string, std::string> after = uninterrupted_run(grid);
  after["d.csv"] = grid;
  EXPECT_EQ(resumed.files, after)
      << "the bytes of the uninterrupted run and its companion, no partial file";
  EXPECT_EQ(lines_of(resumed.err).at(0),
            "vimtak-sweep: r.csv.partial holds " + std::to_string(kept) + " of " +
                std::to_string(designs) + " designs; computing the other " +
                std::to_string(designs - kept) + note);
  EXPECT_EQ(lines_of(resumed.err).at(1).rfind(std::to_string(designs) + " designs: ", 0), 0u)
      << "the summary counts the kept designs too: " << resumed.err;
}

// How long a whole run over kLongGrid with two workers takes on this machine, so that a
// kill or an interrupt can be sent while it works, however fast the machine is.
double seconds_of_a_whole_run() {
  static const double seconds = [] {
    const auto begin = std::chrono::steady_clock::now();
    const SweepOutcome whole = sweep({{"d.csv", kLongGrid}}, {"-j", "2", "-o", "r.csv", "d.csv"});
    const double taken =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_EQ(whole.files.at("r.csv"), uninterrupted(kLongGrid));
    return taken;
  }();
  return seconds;
}

TEST(Resume, AfterAKillAtARandomPointGivesTheUninterruptedRun) {
  // A point anywhere in the run: from 3 % to 90 % of the time a whole run takes here.
  const double seconds_whole = seconds_of_a_whole_run();
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_real_distribution<double> when(0.03 * seconds_whole, 0.8 * seconds_whole);
  for (int run = 0; run < 3; ++run) {
    // A machine that got faster meanwhile may finish first: then the kill comes earlier.
    SweepOutcome killed;
    double seconds = when(random);
    for (int attempt = 0; attempt < 4; ++attempt, seconds /= 2) {
      SweepInvocation invocation{{{"d.csv", kLongGrid}}, {}, {"-j", "2", "-o", "r.csv", "d.csv"}};
      invocation.kill_after_seconds = seconds;
      killed = run_sweep_binary(invocation);
      if (killed.status != 0) break;
    }
    SCOPED_TRACE("killed after " + std::to_string(seconds) + " s");
    ASSERT_EQ(killed.status, -1) << "killed before it finished";
    EXPECT_EQ(killed.files.count("r.csv"), 0u) << "no result file under its name";
    ASSERT_EQ(killed.files.count("r.csv.partial"), 1u);
    const std::string& partial = killed.files.at("r.csv.partial");
    EXPECT_EQ(uninterrupted(kLongGrid).rfind(partial, 0), 0u)
        << "the partial file is the start of the run's file";
    expect_resumed(killed.files, kLongGrid, whole_rows(partial));
  }
}

struct StopSignal {
  const char* name;
  int signal;
  bool to_process_group;  // to the program and its workers at once
  int status;             // the sweep's exit status after it
  friend void PrintTo(const StopSignal& stop, std::ostream* os) { *os << stop.name; }
};

class ResumeAfterASignal : public ::testing::TestWithParam<StopSignal> {};

// Ctrl-C, SIGTERM or a hang-up, to the program alone or, as a terminal and a batch
// scheduler send them, to the program and its workers at once: the designs the workers
// held are left to the resumed run, never an error row.
TEST_P(ResumeAfterASignal, GivesTheUninterruptedRun) {
  SweepOutcome interrupted;
  for (double seconds = 0.4 * seconds_of_a_whole_run(); seconds > 0.01; seconds /= 2) {
    SweepInvocation invocation{{{"d.csv", kLongGrid}}, {}, {"-j", "2", "-o", "r.csv", "d.csv"}};
    invocation.interrupt_after_seconds = seconds;
    invocation.interrupt_signal = GetParam().signal;
    invocation.interrupt_process_group = GetParam().to_process_group;
    interrupted = run_sweep_binary(invocation);
    if (interrupted.status != 0) break;  // else it finished first: earlier then
  }
  ASSERT_EQ(interrupted.status, GetParam().status) << interrupted.err;
  ASSERT_EQ(interrupted.files.count("r.csv.partial"), 0u) << "renamed into place";
  const std::string& results = interrupted.files.at("r.csv");
  ASSERT_NE(interrupted.files.at("r.csv.sweep").find("\ncut short: "), std::string::npos)
      << "the companion says the run was cut short";
  EXPECT_EQ(results.find(",error,"), std::string::npos) << "a stopped worker's design failed";
  expect_resumed(interrupted.files, kLongGrid, whole_rows(results));
}

INSTANTIATE_TEST_SUITE_P(
    Signals, ResumeAfterASignal,
    ::testing::Values(StopSignal{"CtrlC", SIGINT, false, 130},
                      StopSignal{"CtrlCToTheProcessGroup", SIGINT, true, 130},
                      StopSignal{"Sigterm", SIGTERM, false, 143},
                      StopSignal{"SigtermToTheJob", SIGTERM, true, 143},
                      StopSignal{"HangUpToTheProcessGroup", SIGHUP, true, 129}),
    [](const ::testing::TestParamInfo<StopSignal>& info) { return std::string(info.param.name); });

// A cancel of the whole job reaches every worker in the middle of its design: a signal
// to the process group (as a terminal's hang-up and kill -TERM -PGID send it), or one
// to each process of the job in turn, the workers first (as a scheduler that signals
// every process it tracks may send it). The designs the workers were computing have no
// result: they are missing from the file, never rows of an error, and --resume computes
// them. Cancelled again and again at any point, with several workers, every resumed
// file is the bytes of the uninterrupted run.
TEST(Resume, AfterCancelsOfTheWholeJobGivesTheUninterruptedRun) {
  const std::string& whole = uninterrupted(kLongGrid);
  ASSERT_EQ(whole.find(",error,"), std::string::npos) << "no design of the grid is an error";
  const double seconds_whole = seconds_of_a_whole_run();
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_real_distribution<double> when(0.02 * seconds_whole, 0.4 * seconds_whole);
  for (int cancel = 0; cancel < 10; ++cancel) {
    const bool one_by_one = cancel % 3 == 2;
    SweepOutcome cancelled;
    double seconds = when(random);
    for (int attempt = 0; attempt < 4; ++attempt, seconds /= 2) {
      SweepInvocation invocation{{{"d.csv", kLongGrid}}, {}, {"-j", "6", "-o", "r.csv", "d.csv"}};
      invocation.interrupt_after_seconds = seconds;
      invocation.interrupt_signal = SIGTERM;
      invocation.interrupt_process_group = true;
      if (one_by_one) {
        invocation.meddle = [](int sweep) {
          for (const int worker : children_of(sweep)) ::kill(worker, SIGTERM);
          ::kill(sweep, SIGTERM);
          return false;
        };
      }
      cancelled = run_sweep_binary(invocation);
      if (cancelled.status != 0) break;  // else it finished first: earlier then
    }
    SCOPED_TRACE((one_by_one ? "each process, the workers first, after " : "the group, after ") +
                 std::to_string(seconds) + " s");
    ASSERT_EQ(cancelled.status, 143) << cancelled.err;
    const std::string& results = cancelled.files.at("r.csv");
    EXPECT_EQ(results.find(",error,"), std::string::npos) << "a stopped worker is no result";
    expect_resumed(cancelled.files, kLongGrid, whole_rows(results));
  }
}

// A cancel that comes once the last design is computed, while the sweep writes its
// summary to a log whose reader fell behind: the results are complete and in place,
// and the sweep ends as a whole run ends, with status 0 and its summary; it is not
// ended by the signal halfway through its last words.
TEST(Cancel, AfterTheLastDesignStopsNothing) {
  std::string work_dir;
  SweepInvocation invocation{{{"d.csv", kShortGrid}}, {}, {"-j", "2", "-o", "r.csv", "d.csv"}};
  invocation.stderr_on_full_pipe = true;
  invocation.interrupt_process_group = true;
  invocation.interrupt_after_seconds = 0.001;
  invocation.prepare = [&work_dir](const std::string& dir) { work_dir = dir; };
  bool sent = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  invocation.meddle = [&](int sweep) {
    // The result file is renamed into place before the summary is written; the pipe
    // being full, the sweep waits in that write.
    if (!std::filesystem::exists(work_dir + "/r.csv"))
      return std::chrono::steady_clock::now() < deadline;
    ::kill(-sweep, SIGTERM);
    sent = true;
    return false;
  };
  const SweepOutcome outcome = run_sweep_binary(invocation);
  ASSERT_TRUE(sent) << "the results were in place while the sweep still ran";
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.files.at("r.csv"), uninterrupted(kShortGrid));
  EXPECT_EQ(outcome.files.count("r.csv.partial"), 0u);
  EXPECT_EQ(lines_of(outcome.err).size(), 6u)
      << "the summary alone: the counts and a line for each of the grid's five aircraft: "
      << outcome.err;
  EXPECT_EQ(outcome.err.rfind("23 designs: ", 0), 0u) << outcome.err;
}

// The end of a program can take long (in a build with the sanitizers, a leak checker
// looks through the memory at the exit). A scheduler's cancel sent to the whole job
// every millisecond from the moment the results are in place until the process has
// ended: the sweep ends as a whole run ends, never by the signal.
TEST(Cancel, AgainAndAgainFromTheResultsInPlaceToTheEndStopsNothing) {
  std::string work_dir;
  SweepInvocation invocation{{{"d.csv", kShortGrid}}, {}, {"-j", "2", "-o", "r.csv", "d.csv"}};
  invocation.interrupt_process_group = true;
  invocation.interrupt_after_seconds = 0.001;
  invocation.prepare = [&work_dir](const std::string& dir) { work_dir = dir; };
  int sent = 0;
  invocation.meddle = [&](int sweep) {
    if (!std::filesystem::exists(work_dir + "/r.csv")) return true;
    std::ifstream stat("/proc/" + std::to_string(sweep) + "/stat");
    const std::string line((std::istreambuf_iterator<char>(stat)), {});
    const std::size_t name_end = line.rfind(')');
    if (name_end == std::string::npos || line.substr(name_end + 2, 1) == "Z") return false;
    if (::kill(-sweep, SIGTERM) == 0) ++sent;
    return true;
  };
  const SweepOutcome outcome = run_sweep_binary(invocation);
  EXPECT_GT(sent, 0) << "the results were in place while the sweep still ran";
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.files.at("r.csv"), uninterrupted(kShortGrid));
  EXPECT_EQ(lines_of(outcome.err).size(), 6u)
      << "the summary alone: the counts and a line for each of the grid's five aircraft: "
      << outcome.err;
  EXPECT_EQ(outcome.err.rfind("23 designs: ", 0), 0u) << outcome.err;
}

// The kernel's out-of-memory killer takes one worker, by SIGKILL, in the middle of its
// design. The design has no result from it; a fresh worker computes it once more, and
// the run ends as if nothing had happened.
TEST(WorkerKilled, OnItsOwnHasItsDesignComputedAgain) {
  using Clock = std::chrono::steady_clock;
  SweepInvocation invocation{{{"d.csv", kLongGrid}}, {}, {"-j", "3", "-o", "r.csv", "d.csv"}};
  invocation.interrupt_after_seconds = 0.1 * seconds_of_a_whole_run();
  int kills = 0;
  Clock::time_point last_kill{};
  invocation.meddle = [&](int sweep) {
    if (kills > 0 && Clock::now() - last_kill < std::chrono::milliseconds(100)) return true;
    const std::vector<int> workers = children_of(sweep);
    if (workers.empty()) return true;
    // The oldest worker: never the fresh one that took over the design killed before.
    if (::kill(workers.front(), SIGKILL) == 0) ++kills;
    last_kill = Clock::now();
    return kills < 3;
  };
  const SweepOutcome outcome = run_sweep_binary(invocation);
  ASSERT_EQ(kills, 3) << "three workers killed while the run lasted";
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.files.at("r.csv"), uninterrupted(kLongGrid));
  EXPECT_EQ(lines_of(outcome.err).size(), 2u) << "the summary alone: " << outcome.err;
}

// A killer that takes every worker, over and over: a design loses its second worker
// too. The sweep stops as on an interrupt, names the design, keeps the rows finished
// and ends with status 1; --resume computes the rest.
TEST(WorkerKilled, AgainAndAgainStopsTheRunAndResumeCompletesIt) {
  SweepInvocation invocation{{{"d.csv", kLongGrid}}, {}, {"-j", "3", "-o", "r.csv", "d.csv"}};
  invocation.interrupt_after_seconds = 0.1 * seconds_of_a_whole_run();
  std::string work_dir;
  invocation.prepare = [&work_dir](const std::string& dir) { work_dir = dir; };
  // Until the result file is in place: the workers are gone by then, and a child the
  // program has after it (a leak checker's helper at the exit) is no worker.
  invocation.meddle = [&work_dir](int sweep) {
    if (std::filesystem::exists(work_dir + "/r.csv")) return false;
    for (const int worker : children_of(sweep)) ::kill(worker, SIGKILL);
    return true;
  };
  const SweepOutcome outcome = run_sweep_binary(invocation);
  ASSERT_EQ(outcome.status, 1) << outcome.err;
  static const std::regex kLost(
      "vimtak-sweep: design [0-9]+ has no result: its worker ended twice without one, the "
      "second time killed by signal 9 \\(Killed\\); stopped after [0-9]+ of 451 designs; the "
      "rows finished are kept \\(--resume computes the rest\\)");
  const std::vector<std::string> err = lines_of(outcome.err);
  ASSERT_EQ(err.size(), 3u) << outcome.err;
  EXPECT_TRUE(std::regex_match(err[2], kLost)) << err[2];
  const std::string& results = outcome.files.at("r.csv");
  EXPECT_EQ(results.find(",error,"), std::string::npos) << "a killed worker is no result";
  ASSERT_NE(outcome.files.at("r.csv.sweep").find("\ncut short: "), std::string::npos);
  expect_resumed(outcome.files, kLongGrid, whole_rows(results));
}

TEST(Resume, AfterAFileSizeLimitGivesTheUninterruptedRunOnceThereIsRoom) {
  SweepInvocation invocation{{{"d.csv", kShortGrid}}, {}, {"-j", "2", "-o", "r.csv", "d.csv"}};
  invocation.file_size_limit = 3000;
  const SweepOutcome full = run_sweep_binary(invocation);
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err,
            "vimtak-sweep: cannot write r.csv: File too large; the rows written so far are kept "
            "in r.csv.partial (--resume continues the run)\n");
  EXPECT_EQ(full.files.count("r.csv"), 0u);
  ASSERT_EQ(full.files.count("r.csv.partial"), 1u);
  const std::string& partial = full.files.at("r.csv.partial");
  EXPECT_EQ(partial, uninterrupted(kShortGrid).substr(0, 3000))
      << "as far as the limit let it, the last row cut off";
  expect_resumed(full.files, kShortGrid, whole_rows(partial));
}

// Partial files as a kill, a full disk or a hand may leave them, made from the
// uninterrupted run's file.
struct Damage {
  const char* name;
  std::function<std::string(const std::string& whole)> partial;
  std::size_t kept;       // the rows --resume takes from it
  std::string note = {};  // what the first line of standard error adds
  friend void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }
};

// The first `n` lines of a file, each with its line feed.
std::string first_lines(const std::string& file, std::size_t n) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < n; ++i) at = file.find('\n', at) + 1;
  return file.substr(0, at);
}

class DamagedPartialFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedPartialFile, IsContinuedIntoTheUninterruptedRun) {
  const std::string partial = GetParam().partial(uninterrupted(kShortGrid));
  expect_resumed(partial_files(partial), kShortGrid, GetParam().kept, {}, GetParam().note);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPartialFile,
    ::testing::Values(
        Damage{"empty", [](const std::string&) { return std::string(); }, 0},
        Damage{"cut in its header", [](const std::string& w) { return w.substr(0, 20); }, 0},
        Damage{"cut in the header after a cell",
               [](const std::string&) { return std::string("design,prpos,gs"); }, 0},
        Damage{"the header alone", [](const std::string& w) { return first_lines(w, 1); }, 0},
        Damage{"cut in a row",
               [](const std::string& w) {
                 const std::string start = first_lines(w, 8);
                 return start + w.substr(start.size(), 40);
               },
               7},
        Damage{"every row, the last cut off its line feed",
               [](const std::string& w) { return w.substr(0, w.size() - 1); }, 22},
        Damage{"a hole and later rows",
               [](const std::string& w) {
                 const std::vector<std::string> lines = lines_of(w);
                 std::string file = first_lines(w, 5);                        // designs 1 to 4
                 for (std::size_t i : {6u, 7u, 9u}) file += lines[i] + "\n";  // 6, 7, 9
                 return file;
               },
               7},
        Damage{"a row that is not its design's",
               [](const std::string& w) {
                 std::string file = first_lines(w, 11);
                 const std::size_t at = file.find("\n7,1,600,10,2,3,18,12,40,40,");
                 file.replace(at, 28, "\n7,1,600,10,2,3,18,12,40,41,");
                 return file;  // designs 1 to 6 kept, 7 computed again, 8 to 10 kept
               },
               9},
        Damage{"a row whose number is garbled",
               [](const std::string& w) {
                 std::string file = first_lines(w, 11);
                 const std::string row = "\n5,1,600,10,2,3,16,12,50,40,fold-over,0,1,2400,";
                 const std::size_t at = file.find(row);
                 file.insert(at + row.size() - 1, "x");  // pymax "2400x"
                 return file;  // designs 1 to 4 kept, 5 computed again, 6 to 10 kept
               },
               9},
        Damage{"a row written twice",
               [](const std::string& w) {
                 const std::vector<std::string> lines = lines_of(w);
                 return first_lines(w, 5) + lines[4] + "\n" +
                        first_lines(w, 9).substr(first_lines(w, 5).size());
               },
               8, "; 1 row repeats the design before it and is left out"},
        Damage{"a damaged line between two rows",
               [](const std::string& w) {
                 return first_lines(w, 7) + "7,1,600\n" +
                        first_lines(w, 11).substr(first_lines(w, 7).size());
               },
               10}));

class DamagedCompleteFile : public ::testing::TestWithParam<Damage> {};

// A result file that holds every design but also a line that is none of them: --resume
// keeps none of that line, and ends with the uninterrupted run's bytes.
TEST_P(DamagedCompleteFile, IsContinuedIntoTheUninterruptedRun) {
  const std::string damaged = GetParam().partial(uninterrupted(kShortGrid));
  expect_resumed(
      {{"r.csv", damaged}, {"r.csv.sweep", uninterrupted_run(kShortGrid).at("r.csv.sweep")}},
      kShortGrid, GetParam().kept, {}, GetParam().note);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedCompleteFile,
    ::testing::Values(Damage{"every row, a row written twice",
                             [](const std::string& w) {
                               const std::vector<std::string> lines = lines_of(w);
                               return first_lines(w, 8) + lines[7] + "\n" +
                                      w.substr(first_lines(w, 8).size());
                             },
                             23, "; 1 row repeats the design before it and is left out"},
                      Damage{"every row, a damaged line between two",
                             [](const std::string& w) {
                               return first_lines(w, 13) + "garbage\n" +
                                      w.substr(first_lines(w, 13).size());
                             },
                             23},
                      Damage{"every row, a damaged line after them",
                             [](const std::string& w) { return w + "25,1,600,10\n"; }, 23}));

TEST(Resume, KeepsTheRowsOfADesignFileWithTheOptionalColumns) {
  const std::string own_leg =
      "prpos,gs,skr,po,parmat,deln,delk,bn,bk,e,sb,gam\n"
      "1,600,10,2,7,18:22:2,12,60,40,20000:22000:1000,120,7.8\n";
  const std::string& whole = uninterrupted(own_leg);
  ASSERT_EQ(rows_of(whole).size(), 9u);
  expect_resumed(
      partial_files(first_lines(whole, 5) + whole.substr(first_lines(whole, 5).size(), 30),
                    own_leg),
      own_leg, 4);
}

// The result file and its companion of shard `shard` ("2/3") of kShortGrid.
const std::map<std::string, std::string>& shard_run(const std::string& shard) {
  static std::map<std::string, std::map<std::string, std::string>> runs;
  if (runs.count(shard) == 0) {
    const SweepOutcome outcome =
        sweep({{"d.csv", kShortGrid}}, {"--shard", shard, "-j", "2", "-o", "r.csv", "d.csv"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    runs[shard] = outcome.files;
  }
  return runs[shard];
}

// The first line of a text, with its line feed.
std::string first_line(const std::string& text) {
  return first_lines(text, 1);
}

TEST(Resume, ContinuesAShardIntoTheShardsOwnFile) {
  const std::map<std::string, std::string>& shard = shard_run("2/3");
  const std::string& whole = shard.at("r.csv");
  const SweepOutcome resumed = sweep({{"d.csv", kShortGrid},
                                      {"r.csv.partial", first_lines(whole, 4) + "x"},
                                      {"r.csv.partial.sweep", first_line(shard.at("r.csv.sweep"))}},
                                     {"--resume", "r.csv", "--shard", "2/3", "d.csv"});
  ASSERT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_EQ(resumed.files, shard);
  EXPECT_EQ(lines_of(resumed.err).at(0),
            "vimtak-sweep: r.csv.partial holds 3 of 8 designs; computing the other 5");
}

TEST(Resume, WithNothingToResumeRunsEveryDesign) {
  const SweepOutcome outcome =
      sweep({{"d.csv", kShortGrid}}, {"--resume", "r.csv", "-j", "2", "d.csv"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.files, uninterrupted_run(kShortGrid));
  EXPECT_EQ(lines_of(outcome.err).at(0),
            "vimtak-sweep: neither r.csv nor r.csv.partial exists; the run starts at its first "
            "design");
}

TEST(Resume, OfACompleteFileLeavesItAsItIs) {
  const SweepOutcome outcome = sweep(uninterrupted_run(kShortGrid), {"--resume", "r.csv", "d.csv"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "vimtak-sweep: r.csv holds all 23 designs already\n");
  EXPECT_EQ(outcome.files, uninterrupted_run(kShortGrid));
}

// An empty partial file (the sweep killed just after creating it) holds nothing to keep:
// with or without its companion, the run starts at its first design.
TEST(Resume, OfAnEmptyPartialFileNeedsNoCompanion) {
  expect_resumed({{"r.csv.partial", ""}}, kShortGrid, 0);
  expect_resumed(
      {{"r.csv.partial", ""}, {"r.csv.partial.sweep", "the companion of another grid\n"}},
      kShortGrid, 0);
}

// ---- Files of version 1.1.0 ------------------------------------------------------------

// The files of version 1.1.0 (file_of_1_1_0, see merge_test.cpp) were written for
// kShortGrid.

struct ResumeOf110 {
  const char* name;
  std::string file;      // as the resumed run finds it: r.csv or r.csv.partial
  std::string of_1_1_0;  // the file of 1.1.0 put there
  std::string shard;     // the run's shard, or empty for the whole grid
  std::size_t kept;
  friend void PrintTo(const ResumeOf110& c, std::ostream* os) { *os << c.name; }
};

class ResumedFileOf110 : public ::testing::TestWithParam<ResumeOf110> {};

// A run that version 1.1.0 left killed or cut short is continued into the file and the
// companion that this version writes.
TEST_P(ResumedFileOf110, EndsAsThisVersionsRun) {
  const ResumeOf110& c = GetParam();
  ASSERT_EQ(file_of_1_1_0("designs.csv"), kShortGrid);
  std::vector<std::string> words = {"--resume", "r.csv", "-j", "2"};
  if (!c.shard.empty()) words.insert(words.end(), {"--shard", c.shard});
  words.push_back("d.csv");
  const SweepOutcome resumed =
      sweep({{"d.csv", kShortGrid}, {c.file, file_of_1_1_0(c.of_1_1_0)}}, words);
  ASSERT_EQ(resumed.status, 0) << resumed.err;
  const std::map<std::string, std::string>& expected =
      c.shard.empty() ? uninterrupted_run(kShortGrid) : shard_run(c.shard);
  EXPECT_EQ(resumed.files, expected);
  const std::size_t designs = rows_of(expected.at("r.csv")).size();
  EXPECT_EQ(lines_of(resumed.err).at(0),
            "vimtak-sweep: r.csv.partial holds " + std::to_string(c.kept) + " of " +
                std::to_string(designs) + " designs; computing the other " +
                std::to_string(designs - c.kept));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResumedFileOf110,
    ::testing::Values(ResumeOf110{"killed", "r.csv.partial", "killed.csv.partial", "", 4},
                      ResumeOf110{"cut_short_with_a_hole", "r.csv", "cut.csv", "", 11},
                      ResumeOf110{"a_shard_cut_short", "r.csv", "s2_cut.csv", "2/3", 6}),
    [](const ::testing::TestParamInfo<ResumeOf110>& info) { return std::string(info.param.name); });

TEST(ResumedFileOf110, ThatIsCompleteIsLeftAsItIs) {
  const std::map<std::string, std::string> files = {{"d.csv", kShortGrid},
                                                    {"r.csv", file_of_1_1_0("whole.csv")}};
  const SweepOutcome outcome = sweep(files, {"--resume", "r.csv", "d.csv"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "vimtak-sweep: r.csv holds all 23 designs already\n");
  EXPECT_EQ(outcome.files, files);
}

// ---- Refusals ----------------------------------------------------------------------------

struct Refusal {
  const char* name;
  // The files to resume from (made when the test runs), beside d.csv.
  std::function<std::map<std::string, std::string>()> files;
  std::vector<std::string> more;  // further arguments
  std::string message;            // the whole of standard error, without "vimtak-sweep: "
  friend void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }
};

class ResumeRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(ResumeRefuses, AFileOfAnotherGridWithStatusTwoTouchingNothing) {
  const Refusal& c = GetParam();
  std::map<std::string, std::string> files = c.files();
  files["d.csv"] = kShortGrid;
  std::vector<std::string> words = {"--resume", "r.csv"};
  words.insert(words.end(), c.more.begin(), c.more.end());
  words.push_back("d.csv");
  const SweepOutcome outcome = sweep(files, words);
  EXPECT_EQ(outcome.status, 2);
  std::string err = outcome.err;
  err = std::regex_replace(err, std::regex("grid [0-9a-f]{16}"), "grid F");
  EXPECT_EQ(err, "vimtak-sweep: " + c.message + "\n");
  EXPECT_EQ(outcome.files, files) << "every file as it was";
}

const std::map<std::string, std::string>& other_grid_run() {
  std::string grid = kShortGrid;
  grid.replace(grid.find("0.5"), 3, "0.6");
  return uninterrupted_run(grid);
}

// The files of a run killed after `rows` rows: the first lines of `run`'s result file as
// r.csv.partial and the grid's line of its companion as r.csv.partial.sweep.
std::map<std::string, std::string> killed_after(const std::map<std::string, std::string>& run,
                                                std::size_t rows) {
  return {{"r.csv.partial", first_lines(run.at("r.csv"), rows + 1)},
          {"r.csv.partial.sweep", first_line(run.at("r.csv.sweep"))}};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResumeRefuses,
    ::testing::Values(
        Refusal{"a partial file of another grid",
                [] { return killed_after(other_grid_run(), 20); },
                {},
                "r.csv.partial is not of this grid (grid F of 23 designs, version 1.1.0, "
                "against grid F of 23 designs, version 1.1.0)"},
        Refusal{"a result file of another grid",
                [] {
                  std::map<std::string, std::string> files = other_grid_run();
                  files.erase("d.csv");
                  return files;
                },
                {},
                "r.csv is not of this grid (grid F of 23 designs, version 1.1.0, against grid F "
                "of 23 designs, version 1.1.0)"},
        Refusal{"a partial file of the whole grid for a shard",
                [] { return killed_after(uninterrupted_run(kShortGrid), 3); },
                {"--shard", "1/2"},
                "r.csv.partial is not of this grid (grid F of 23 designs, version 1.1.0, against "
                "grid F of 23 designs, version 1.1.0 shard 1/2)"},
        Refusal{"a shard file of another number of shards",
                [] { return killed_after(shard_run("1/2"), 2); },
                {"--shard", "1/3"},
                "r.csv.partial is not of this grid (grid F of 23 designs, version 1.1.0 shard 1/2, "
                "against grid F of 23 designs, version 1.1.0 shard 1/3)"},
        Refusal{"a file that is no result file",
                [] {
                  return std::map<std::string, std::string>{{"r.csv.partial", kShortGrid}};
                },
                {},
                "r.csv.partial: not a result file of vimtak-sweep (no r.csv.partial.sweep beside "
                "it names its grid)"},
        Refusal{"a partial file without its companion",
                [] {
                  std::map<std::string, std::string> files =
                      killed_after(uninterrupted_run(kShortGrid), 3);
                  files.erase("r.csv.partial.sweep");
                  return files;
                },
                {},
                "r.csv.partial: not a result file of vimtak-sweep (no r.csv.partial.sweep beside "
                "it names its grid)"},
        Refusal{"a result file cut short without its companion",
                [] {
                  return std::map<std::string, std::string>{
                      {"r.csv", first_lines(uninterrupted(kShortGrid), 4)}};
                },
                {},
                "r.csv: not a result file of vimtak-sweep (no r.csv.sweep beside it names its "
                "grid)"},
        Refusal{"a partial file whose companion names no grid",
                [] {
                  std::map<std::string, std::string> files =
                      killed_after(uninterrupted_run(kShortGrid), 3);
                  files["r.csv.partial.sweep"] = "vimtak-sweep\n";
                  return files;
                },
                {},
                "r.csv.partial: not a result file of vimtak-sweep (r.csv.partial.sweep names no "
                "grid)"},
        Refusal{"a partial file beside the companion of another grid",
                [] {
                  std::map<std::string, std::string> files =
                      killed_after(uninterrupted_run(kShortGrid), 3);
                  files["r.csv.partial.sweep"] = first_line(other_grid_run().at("r.csv.sweep"));
                  return files;
                },
                {},
                "r.csv.partial is not of this grid (grid F of 23 designs, version 1.1.0, against "
                "grid F of 23 designs, version 1.1.0)"},
        Refusal{"a partial file with other columns",
                [] {
                  std::map<std::string, std::string> files =
                      killed_after(uninterrupted_run(kShortGrid), 0);
                  files["r.csv.partial"] = "design,prpos\n";
                  return files;
                },
                {},
                "r.csv.partial has other columns than this run writes"},
        Refusal{"a file of 1.1.0 of another shard",
                [] {
                  return std::map<std::string, std::string>{{"r.csv", file_of_1_1_0("s2_cut.csv")}};
                },
                {"--shard", "1/3"},
                "r.csv is not of this grid (grid F of 23 designs, version 1.1.0 shard 2/3, "
                "against grid F of 23 designs, version 1.1.0 shard 1/3)"},
        Refusal{"a file of 1.1.0 with other columns",
                [] {
                  return std::map<std::string, std::string>{
                      {"r.csv.partial",
                       first_line(file_of_1_1_0("killed.csv.partial")) + "design,prpos\n"}};
                },
                {},
                "r.csv.partial has other columns than this run writes"}));

}  // namespace
}  // namespace vimtak::sweep::testing
