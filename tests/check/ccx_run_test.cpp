// The ccx runner against stand-in scripts that behave as ccx does when it succeeds,
// fails, does not converge, hangs or writes no answer.
#include "check/ccx_run.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "dat_fixture.h"
#include "support/saved_variable.h"
#include "support/temp_dir.h"

namespace vimtak::check {
namespace {

namespace fs = std::filesystem;

const char* const kDeck = "** a deck\n*HEADING\nstand-in\n";

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison.
std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Calls the runner inside the test process, with TMPDIR pointing at an empty folder of its own.
// Tests change the environment freely, and the runner and the scripts it starts see those changes.
class CcxRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("OMP_NUM_THREADS");
    // The folder must exist before the runner is called, because its own folders are created
    // inside it.
    fs::create_directory(temp());
    fs::create_directory(bin());
    ::setenv("TMPDIR", temp().c_str(), 1);
  }

  // Derived test classes cannot reach the private dir_, so they get the path here.
  fs::path dir_path() const { return dir_.path(); }
  fs::path temp() const { return dir_.path() / "tmp"; }  // where the runner's folders go
  // Separate from temp(), so that it can be put on the PATH and so that scripts do not count as
  // leftovers of a run.
  fs::path bin() const { return dir_.path() / "bin"; }

  // A stand-in `ccx` made of `body`, a shell script run in the runner's folder.
  std::string script(const std::string& body, const std::string& name = "ccx") const {
    const fs::path path = bin() / name;
    // The stream closes at the end of this statement, before the script is run. A file still open
    // for writing could not be executed.
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
  }

  CcxOutcome run(const std::string& binary, double timeout = 30, bool keep = false) const {
    CcxSettings settings;
    settings.binary = binary;
    settings.timeout_seconds = timeout;
    settings.keep = keep;
    settings.axle_node = 1;
    settings.spring_end_node = 5;
    return run_ccx(kDeck, settings);
  }

  // Nothing of a run is left behind in the temporary folder.
  void expect_nothing_left() const {
    // Holds only if no run in the same test was asked to keep its folder.
    EXPECT_TRUE(fs::is_empty(temp())) << "the runner's folder was not removed";
  }

 private:
  // Built in this order and before SetUp, so the three variables are recorded before SetUp or a
  // test changes them.
  testing::TempDir dir_{"vimtak-ccx-test"};
  testing::SavedVariable tmpdir_{"TMPDIR"};
  testing::SavedVariable path_{"PATH"};
  testing::SavedVariable omp_threads_{"OMP_NUM_THREADS"};
};

// The script writes a good .dat only when it was called as ccx is (-i leg), in a folder
// holding the deck as leg.inp.
std::string good_ccx_body() {
  // The three tests are chained, so any one that fails leads to exit 3, and a deck that differs
  // leads to exit 4. The exit status in the runner's message then tells which rule was broken. The
  // threads file records what the script saw in OMP_NUM_THREADS, for the test that keeps the
  // folder.
  return std::string("[ \"$1\" = -i ] && [ \"$2\" = leg ] && [ $# -eq 2 ] || exit 3\n") +
         "printf '" + kDeck + "' | cmp -s - leg.inp || exit 4\n" +
         "echo \"$OMP_NUM_THREADS\" > threads\n" + "cat > leg.dat <<'END'\n" +
         dat::kHalfAndFullLoad + "END\n";
}

TEST_F(CcxRun, SolvedGivesTheDisplacementsAtTheFullLoad) {
  const CcxOutcome outcome = run(script(good_ccx_body()));
  ASSERT_EQ(outcome.status, CcxStatus::Solved) << outcome.message;
  // A solved run has nothing to report, so the message stays empty.
  EXPECT_TRUE(outcome.message.empty());
  EXPECT_EQ(outcome.answer.axle.vy, 294.1817);
  EXPECT_EQ(outcome.answer.axle.vx, 73.26297);
  EXPECT_EQ(outcome.answer.spring_end.vy, 237.0992);
  EXPECT_EQ(outcome.answer.spring_end.vx, 65.46642);
  // The folder is named only when it was kept. Here it has already been removed.
  EXPECT_TRUE(outcome.folder.empty());
  expect_nothing_left();
}

TEST_F(CcxRun, FoundOnThePath) {
  // Only the file matters here. Its path is not passed on, since the runner has to find it.
  script(good_ccx_body());
  ::setenv("PATH", ("/nonexistent::" + bin().string() + ":/usr/bin:/bin").c_str(), 1);
  const CcxOutcome outcome = run("");
  EXPECT_EQ(outcome.status, CcxStatus::Solved) << outcome.message;
  expect_nothing_left();
}

TEST_F(CcxRun, PathSearchSkipsFoldersAndFilesThatCannotRun) {
  // A folder usually has its execute bits set, so testing for those alone would wrongly accept
  // this one.
  fs::create_directories(dir_path() / "a" / "ccx");  // a folder named ccx
  std::ofstream(dir_path() / "b" / "ccx");           // no folder b: nothing written
  fs::create_directory(dir_path() / "c");
  // A file created through a stream gets no execute permission, so the name is right but it cannot
  // run.
  std::ofstream(dir_path() / "c" / "ccx") << "not executable";
  const std::string found = script("exit 0\n");
  const std::string path =
      (dir_path() / "a").string() + ":" + (dir_path() / "c").string() + ":" + bin().string();
  // The entries are tried in order, and only the third holds a regular file that can be executed.
  EXPECT_EQ(find_on_path("ccx", path.c_str()), found);
  EXPECT_EQ(find_on_path("ccx", (dir_path() / "a").c_str()), "");
  // A null pointer stands for a PATH that is not set and gives the same empty result as a failed
  // search.
  EXPECT_EQ(find_on_path("ccx", nullptr), "");
}

TEST_F(CcxRun, KeepsTheFolderWhenAsked) {
  const CcxOutcome outcome = run(script(good_ccx_body()), 30, true);
  ASSERT_EQ(outcome.status, CcxStatus::Solved) << outcome.message;
  // An assertion, since the paths below are built from this folder.
  ASSERT_FALSE(outcome.folder.empty());
  EXPECT_EQ(fs::path(outcome.folder).parent_path(), temp());
  EXPECT_EQ(read_text(fs::path(outcome.folder) / "leg.inp"), kDeck);
  EXPECT_TRUE(fs::exists(fs::path(outcome.folder) / "leg.dat"));
  // The log with ccx's output is kept next to the deck and the answer.
  EXPECT_TRUE(fs::exists(fs::path(outcome.folder) / "ccx.log"));
}

TEST_F(CcxRun, OneThreadUnlessTheCallerSaysOtherwise) {
  // The folder is kept so that the threads file can be read afterwards.
  CcxOutcome outcome = run(script(good_ccx_body()), 30, true);
  ASSERT_EQ(outcome.status, CcxStatus::Solved) << outcome.message;
  EXPECT_EQ(read_text(fs::path(outcome.folder) / "threads"), "1\n");
  ::setenv("OMP_NUM_THREADS", "3", 1);
  // The variable is now set by the caller, and the runner must pass it on unchanged instead of
  // putting its own 1 in its place.
  outcome = run(script(good_ccx_body()), 30, true);
  ASSERT_EQ(outcome.status, CcxStatus::Solved) << outcome.message;
  EXPECT_EQ(read_text(fs::path(outcome.folder) / "threads"), "3\n");
}

struct FailureCase {
  const char* name;
  const char* body;  // the stand-in's script; empty: no stand-in at all
  CcxStatus status;
  const char* message;  // a part of the message
};

// Printed by its name alone, so that the test names stay the same from build to build.
void PrintTo(const FailureCase& c, std::ostream* out) {
  *out << c.name;
}

class CcxFailure : public CcxRun, public ::testing::WithParamInterface<FailureCase> {};

// Each script runs twice, first without and then with keep. In this order the folder from the
// second run cannot disturb the check that the first left nothing.
TEST_P(CcxFailure, ClearMessageNoAnswerNothingLeft) {
  const FailureCase& c = GetParam();
  const std::string binary = script(c.body);
  for (const bool keep : {false, true}) {
    const CcxOutcome outcome = run(binary, 30, keep);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_NE(outcome.message.find(c.message), std::string::npos) << outcome.message;
    // The message has to fit on one line, even when the text in ccx's log runs over several.
    EXPECT_EQ(outcome.message.find('\n'), std::string::npos) << outcome.message;
    // The answer stays at zero even when the .dat file held numbers, as in the case that stops at
    // half the load with 1.0E+02 for the axle.
    EXPECT_EQ(outcome.answer.axle.vy, 0.0);
    EXPECT_EQ(outcome.answer.spring_end.vy, 0.0);
    if (!keep) expect_nothing_left();
  }
}

// The exit status alone does not decide. Status 201 means Failed or NotConverged depending on the
// log, and a script that ends with status 0 still fails if its .dat file is missing, lacks a block
// or stops short of the full load. In the case that diverges the log breaks the sentence over two
// lines, and the message joins them with a single blank.
INSTANTIATE_TEST_SUITE_P(
    StandIns, CcxFailure,
    ::testing::Values(
        FailureCase{"fails_reading_the_deck",
                    "echo ' *ERROR reading *NODE: node number too large'\nexit 201\n",
                    CcxStatus::Failed,
                    "ccx failed (exit status 201): *ERROR reading *NODE: node number too large"},
        FailureCase{"fails_silently", "exit 1\n", CcxStatus::Failed, "ccx failed (exit status 1)"},
        // Its log taken away and a folder put in its place: read as a failure, not as
        // an empty log.
        FailureCase{"log_that_cannot_be_read", "rm -f ccx.log\nmkdir ccx.log\nexit 0\n",
                    CcxStatus::Failed, "cannot read ccx's log: Is a directory"},
        FailureCase{"crashes", "kill -SEGV $$\n", CcxStatus::Failed, "killed by signal 11"},
        FailureCase{"diverges",
                    "printf ' *ERROR: solution seems to diverge; please try \\n automatic "
                    "incrementation; program stops\\n'\nexit 201\n",
                    CcxStatus::NotConverged,
                    "ccx did not converge (exit status 201): *ERROR: solution seems to diverge; "
                    "please try automatic incrementation; program stops"},
        FailureCase{"increment_too_small",
                    "echo ' *ERROR: increment size smaller than minimum'\nexit 201\n",
                    CcxStatus::NotConverged, "increment size smaller than minimum"},
        FailureCase{"stops_short_of_the_full_load",
                    "cat > leg.dat <<'END'\n"
                    " displacements (vx,vy,vz) for set AXLE and time  0.5000000E+00\n\n"
                    "         1  3.0E+01  1.0E+02  0.0E+00\n\n"
                    " displacements (vx,vy,vz) for set SPRINGEND and time  0.5000000E+00\n\n"
                    "         5  2.5E+01  8.0E+01  0.0E+00\nEND\n",
                    CcxStatus::NotConverged, "did not converge: the solution stopped at 0.5"},
        FailureCase{"no_dat_file", "exit 0\n", CcxStatus::NoAnswer, "no .dat file"},
        FailureCase{"dat_without_the_block",
                    "cat > leg.dat <<'END'\n"
                    " displacements (vx,vy,vz) for set SPRINGEND and time  0.1000000E+01\n\n"
                    "         5  6.546642E+01  2.370992E+02 -8.569659E-13\nEND\n",
                    CcxStatus::NoAnswer, "no displacements of node set AXLE"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(CcxRun, MissingBinary) {
  // SetUp leaves bin() empty, so nothing has this name yet.
  const std::string missing = (bin() / "ccx").string();
  CcxOutcome outcome = run(missing);
  EXPECT_EQ(outcome.status, CcxStatus::MissingBinary);
  EXPECT_EQ(outcome.message, missing + ": no such file");

  std::ofstream(missing) << "#!/bin/sh\nexit 0\n";  // there, but not executable
  outcome = run(missing);
  EXPECT_EQ(outcome.status, CcxStatus::MissingBinary);
  EXPECT_EQ(outcome.message, missing + ": not an executable file");

  outcome = run(bin().string());  // a folder
  EXPECT_EQ(outcome.status, CcxStatus::MissingBinary);

  ::setenv("PATH", bin().c_str(), 1);  // no executable ccx on the PATH
  // The PATH now holds only bin(), where ccx is still the file without execute permission. An
  // installed ccx elsewhere cannot be found by accident.
  outcome = run("");
  EXPECT_EQ(outcome.status, CcxStatus::MissingBinary);
  EXPECT_NE(outcome.message.find("ccx not found on the PATH"), std::string::npos);
  expect_nothing_left();
}

TEST_F(CcxRun, BinaryThatCannotBeStarted) {
  const std::string binary = (bin() / "ccx").string();
  // The file exists and may be executed, so the earlier checks let it through. The start itself
  // then fails, because the interpreter named in the first line is missing.
  std::ofstream(binary) << "#!/nonexistent/interpreter\n";
  fs::permissions(binary, fs::perms::owner_all);
  const CcxOutcome outcome = run(binary);
  EXPECT_EQ(outcome.status, CcxStatus::MissingBinary);
  // The system's reason speaks of a missing file although the script is there: it is the
  // interpreter that was not found.
  EXPECT_EQ(outcome.message, "cannot run " + binary + ": No such file or directory");
  expect_nothing_left();
}

TEST_F(CcxRun, TemporaryFolderThatCannotBeMade) {
  const std::string binary = script(good_ccx_body());
  ::setenv("TMPDIR", (dir_path() / "no" / "such" / "folder").c_str(), 1);
  const CcxOutcome outcome = run(binary);
  // The binary is good, so the failure can only come from the folder, whose parents do not exist.
  EXPECT_EQ(outcome.status, CcxStatus::NoFolder);
  EXPECT_EQ(
      outcome.message.rfind("cannot create a temporary folder " +
                                (dir_path() / "no" / "such" / "folder").string() + "/vimtak-ccx-",
                            0),
      0U)
      << outcome.message;
  // The part of the name after the prefix differs from run to run, so the system's reason is
  // looked for separately.
  EXPECT_NE(outcome.message.find("No such file or directory"), std::string::npos);
}

// A process that is gone or a zombie waiting for init.
bool gone(pid_t pid) {
  // The system's one-line record of the process. It cannot be opened once the process has been
  // reaped, and text then stays empty.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(stat, text);
  if (text.empty()) return true;
  // The program name stands in parentheses and may contain some itself, so the last one marks its
  // end. The state letter follows after one blank, hence the + 2.
  const std::size_t paren = text.rfind(')');
  return paren != std::string::npos && text.substr(paren + 2, 1) == "Z";
}

TEST_F(CcxRun, TimeoutKillsTheWholeProcessGroup) {
  // The stand-in starts a child of its own and waits for it, as a solver with helper
  // processes would; both must go when the time is up.
  const fs::path pid_file = dir_path() / "child.pid";
  const std::string binary = script("sleep 60 &\necho $! > " + pid_file.string() + "\nwait\n");
  // A steady clock, so that a change of the system time cannot spoil the measurement.
  const auto start = std::chrono::steady_clock::now();
  const CcxOutcome outcome = run(binary, 0.5);
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(outcome.status, CcxStatus::TimedOut);
  EXPECT_EQ(outcome.message, "ccx ran longer than 0.5 s and was stopped (--ccx-timeout)");
  EXPECT_GE(took, 0.5);
  // Far below the 60 s of the sleep, so the runner cannot have waited for the child to end by
  // itself.
  EXPECT_LT(took, 10.0);
  expect_nothing_left();
  // The script writes the number right at its start, well within the half second it is given.
  const pid_t child = std::stoi(read_text(pid_file));
  bool child_gone = false;
  // The child is not ours to wait for, so it is polled for up to 2 s.
  for (int i = 0; i < 200 && !child_gone; ++i) {
    child_gone = gone(child);
    if (!child_gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(child_gone) << "the stand-in's child " << child << " still runs";
  // Keeps a failed test from leaving the sleep behind.
  if (!child_gone) ::kill(child, SIGKILL);
}

// A solver that leaves a helper process behind when it ends well: the helper goes with
// ccx's group, whatever it was doing.
TEST_F(CcxRun, WhatCcxLeavesRunningGoesWithIt) {
  const fs::path pid_file = dir_path() / "helper.pid";
  // The helper's output goes to /dev/null, so it does not hold the script's own output open. After
  // starting it, the script goes on to write a good answer and ends well.
  const std::string binary = script("sleep 60 > /dev/null 2>&1 &\necho $! > " + pid_file.string() +
                                    "\n" + good_ccx_body());
  const CcxOutcome outcome = run(binary);
  // Stopping the helper must not turn a good run into a failure.
  EXPECT_EQ(outcome.status, CcxStatus::Solved) << outcome.message;
  const pid_t helper = std::stoi(read_text(pid_file));
  bool helper_gone = false;
  for (int i = 0; i < 200 && !helper_gone; ++i) {
    helper_gone = gone(helper);
    if (!helper_gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(helper_gone) << "the stand-in's helper " << helper << " still runs";
  if (!helper_gone) ::kill(helper, SIGKILL);
}

// Ctrl-C while ccx runs: ccx's group is killed and the folder removed before the
// program ends by the signal, as it would without ccx.
TEST_F(CcxRun, InterruptStopsCcxAndRemovesTheFolder) {
  const fs::path pids = dir_path() / "pids";
  // The two process numbers are written to a .tmp file that is then renamed, so the file the test
  // waits for is complete as soon as it appears.
  const std::string binary =
      script("echo $$ > " + pids.string() + ".tmp\nsleep 60 &\necho $! >> " + pids.string() +
             ".tmp\nmv " + pids.string() + ".tmp " + pids.string() + "\nwait\n");
  // The runner works in a child process, because the interrupt has to end the program that called
  // it, and here that must not be the test.
  const pid_t program = ::fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    run(binary, 30);
    ::_exit(0);  // not reached: the signal ends the program
  }
  for (int i = 0; i < 1000 && !fs::exists(pids); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(pids)) << "the stand-in did not start";
  ::kill(program, SIGINT);
  int status = 0;
  ASSERT_EQ(::waitpid(program, &status, 0), program);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "status " << status;
  expect_nothing_left();
  std::istringstream listed(read_text(pids));
  pid_t pid = 0;
  int count = 0;
  while (listed >> pid) {
    ++count;
    bool pid_gone = false;
    // Each listed process gets up to 2 s to disappear.
    for (int i = 0; i < 200 && !pid_gone; ++i) {
      pid_gone = gone(pid);
      if (!pid_gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(pid_gone) << "process " << pid << " of the stand-in still runs";
    if (!pid_gone) ::kill(pid, SIGKILL);
  }
  // The script and its sleep. Without this count an empty list would pass, as the loop would have
  // nothing to check.
  EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace vimtak::check
