// The worker pool with stand-in computations: every design comes back exactly once,
// a run-time error stop is its design's result, a worker that dies without a result
// has its design computed again (and twice is a design lost), and a stop leaves no
// process behind.
#include "sweep/worker_pool.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace vimtak::sweep {
namespace {

// The stand-ins read their instructions from the answers: gs is the design's number,
// po says how it ends.
constexpr double kFine = 1;
constexpr double kDivideByZero = 0;
constexpr double kKilled = -9;       // every worker that takes it is killed
constexpr double kKilledOnce = -10;  // the first worker that takes it is killed
constexpr double kExitsOnce = -11;   // the first worker that takes it exits, saying nothing
constexpr double kExits = -12;       // every worker that takes it exits, saying nothing
constexpr double kSlow = 5;
constexpr int kSilentExit = 3;

// Where the stand-ins note which designs they have met before (the workers are separate
// processes: a directory made is what they share).
std::string& seen_folder() {
  static std::string folder;
  return folder;
}

bool met_before(const SweepDesign& design) {
  const std::string mark = seen_folder() + "/" + std::to_string(design.answers.gs);
  return ::mkdir(mark.c_str(), 0700) != 0;
}

DesignResult stand_in(const SweepDesign& design) {
  const DesignAnswers& a = design.answers;
  if (a.po == kDivideByZero) {
    volatile long double zero = 0;
    DesignResult r;
    r.PYMAX = static_cast<double>(1.0L / zero);  // the floating-point stop: status 200
    return r;
  }
  if (a.po == kKilled || (a.po == kKilledOnce && !met_before(design))) ::raise(SIGKILL);
  if (a.po == kExits || (a.po == kExitsOnce && !met_before(design))) ::_exit(kSilentExit);
  if (a.po == kSlow) std::this_thread::sleep_for(std::chrono::milliseconds(30));
  DesignResult r;
  r.ending = DesignEnding::Converged;
  r.PYMAX = a.gs;
  r.KS = static_cast<int>(::getpid() % 30000);
  return r;
}

struct PoolRun {
  PoolEnd end;
  std::map<std::uint64_t, DesignResult> results;
  int repeated = 0;
};

// Designs numbered 0 to n - 1, each ending as `how(index)` says.
template <typename How>
PoolRun run_pool(std::uint64_t n, int workers, How how, int stop_fd = -1,
                 std::function<void(const PoolRun&)> after_result = {}) {
  const vimtak::testing::TempDir seen("vimtak-pool-test");
  seen_folder() = seen.path().string();
  PoolRun run;
  PoolSetup setup;
  setup.designs = n;
  setup.workers = workers;
  setup.compute = stand_in;
  setup.stop_fd = stop_fd;
  const tool::Result<PoolEnd> end = run_worker_pool(
      setup,
      [&how](std::uint64_t i) {
        SweepDesign d;
        d.answers.gs = static_cast<double>(i);
        d.answers.po = how(i);
        return DesignTask{i, d};
      },
      [&](std::uint64_t i, const DesignResult& r) {
        run.repeated += run.results.count(i) != 0 ? 1 : 0;
        run.results[i] = r;
        if (after_result) after_result(run);
      });
  EXPECT_TRUE(end.is_ok()) << end.outcome().message();
  if (end) run.end = *end;
  return run;
}

bool no_child_left() {
  return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

TEST(WorkerPool, EveryDesignComesBackOnceWithItsOwnResult) {
  const PoolRun run = run_pool(40, 3, [](std::uint64_t i) { return i % 4 == 0 ? kSlow : kFine; });
  EXPECT_EQ(run.end.kind, PoolEnd::Kind::Completed);
  EXPECT_EQ(run.repeated, 0);
  ASSERT_EQ(run.results.size(), 40u);
  for (const auto& [i, r] : run.results) EXPECT_EQ(r.PYMAX, static_cast<double>(i));
  EXPECT_TRUE(no_child_left());
}

TEST(WorkerPool, KeepsItsWorkersForTheWholeRun) {
  const PoolRun run = run_pool(24, 3, [](std::uint64_t) { return kFine; });
  std::set<int> workers;
  for (const auto& [i, r] : run.results) workers.insert(r.KS);
  EXPECT_EQ(workers.size(), 3u) << "three processes, each computing many designs";
}

TEST(WorkerPool, NeverStartsMoreWorkersThanDesigns) {
  const PoolRun run = run_pool(2, 8, [](std::uint64_t) { return kFine; });
  std::set<int> workers;
  for (const auto& [i, r] : run.results) workers.insert(r.KS);
  EXPECT_LE(workers.size(), 2u);
  EXPECT_EQ(run.results.size(), 2u);
}

// The run-time error stop is its design's result, with the stop's code; a worker that
// dies without a result (killed, or gone without a word) has computed nothing, and its
// design goes to a fresh worker once more.
TEST(WorkerPool, ADyingWorkerCostsNothingButItsOwnTime) {
  const auto how = [](std::uint64_t i) {
    return i == 3 || i == 7 ? kDivideByZero : i == 5 ? kKilledOnce : i == 9 ? kExitsOnce : kFine;
  };
  const PoolRun run = run_pool(12, 2, how);
  EXPECT_EQ(run.end.kind, PoolEnd::Kind::Completed);
  ASSERT_EQ(run.results.size(), 12u);
  EXPECT_EQ(run.repeated, 0);
  for (const auto& [i, r] : run.results) {
    if (i == 3 || i == 7) {
      EXPECT_EQ(r.ending, DesignEnding::Error) << i;
      EXPECT_EQ(r.code, 200) << "the floating-point stop's code, design " << i;
    } else {
      EXPECT_EQ(r.ending, DesignEnding::Converged) << i;
      EXPECT_EQ(r.PYMAX, static_cast<double>(i));
    }
  }
  EXPECT_TRUE(no_child_left());
}

// A design whose second worker dies without a result as well is lost: the pool stops as
// on a stop request, names the design and how its worker ended, and gives it no result.
TEST(WorkerPool, ADesignThatLosesTwoWorkersStopsThePool) {
  struct Case {
    const char* what;
    double how;
    int signal;
    int exit_status;
  };
  const Case cases[] = {{"killed", kKilled, SIGKILL, 0},
                        {"gone without a word", kExits, 0, kSilentExit}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double how = c.how;
    const PoolRun run = run_pool(40, 2, [how](std::uint64_t i) { return i == 5 ? how : kSlow; });
    EXPECT_EQ(run.end.kind, PoolEnd::Kind::Lost);
    EXPECT_EQ(run.end.lost, 5u);
    EXPECT_EQ(run.end.lost_end.signal, c.signal);
    EXPECT_EQ(run.end.lost_end.exit_status, c.exit_status);
    EXPECT_EQ(run.results.count(5), 0u) << "no result for the design lost";
    EXPECT_LT(run.results.size(), 20u) << "stopped";
    for (const auto& [i, r] : run.results) EXPECT_EQ(r.ending, DesignEnding::Converged) << i;
    EXPECT_TRUE(no_child_left());
  }
}

void caught(int /*signal*/) {}

// Stop signals reach the whole process group. The workers stay at their designs (the
// stop is the pool's business, and its caller catches the signals): every design is
// computed by the workers the pool started with.
TEST(WorkerPool, WorkersIgnoreTheStopSignalsOfTheirGroup) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    const pid_t child = ::fork();
    if (child == 0) {
      ::setpgid(0, 0);
      std::signal(signal, caught);
      const PoolRun run = run_pool(
          30, 3, [](std::uint64_t) { return kSlow; }, -1,
          [signal](const PoolRun& so_far) {
            if (so_far.results.size() == 3) ::kill(0, signal);
          });
      std::set<int> workers;
      for (const auto& [i, r] : run.results) {
        if (r.ending != DesignEnding::Converged) ::_exit(2);
        workers.insert(r.KS);
      }
      ::_exit(run.results.size() != 30 ? 1 : workers.size() != 3 ? 3 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: designs missing, 2: a design without its result, 3: a worker replaced";
  }
}

TEST(WorkerPool, EveryDesignFailingStillFinishesTheRun) {
  const PoolRun run = run_pool(6, 3, [](std::uint64_t) { return kDivideByZero; });
  ASSERT_EQ(run.results.size(), 6u);
  for (const auto& [i, r] : run.results) EXPECT_EQ(r.code, 200);
}

TEST(WorkerPool, AStopKeepsWhatFinishedAndEndsEveryWorker) {
  int stop[2];
  ASSERT_EQ(::pipe(stop), 0);
  const PoolRun run = run_pool(
      1000, 2, [](std::uint64_t) { return kSlow; }, stop[0],
      [&stop](const PoolRun& so_far) {
        if (so_far.results.size() == 4 && ::write(stop[1], "x", 1) != 1)
          ADD_FAILURE() << "cannot request the stop";
      });
  ::close(stop[0]);
  ::close(stop[1]);
  EXPECT_EQ(run.end.kind, PoolEnd::Kind::Stopped);
  EXPECT_GE(run.results.size(), 4u);
  EXPECT_LT(run.results.size(), 20u);
  EXPECT_TRUE(no_child_left());
}

TEST(WorkerPool, ResultsComeBackUnderTheNumbersTheSourceGave) {
  PoolSetup setup;
  setup.designs = 10;
  setup.workers = 3;
  setup.compute = stand_in;
  std::map<std::uint64_t, DesignResult> results;
  std::vector<std::uint64_t> asked;
  run_worker_pool(
      setup,
      [&asked](std::uint64_t task) {
        asked.push_back(task);
        SweepDesign d;
        d.answers.gs = static_cast<double>(task);
        d.answers.po = kFine;
        return DesignTask{1000 + 7 * task, d};
      },
      [&results](std::uint64_t id, const DesignResult& r) { results[id] = r; });
  EXPECT_EQ(asked, (std::vector<std::uint64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}))
      << "each task once, in order";
  ASSERT_EQ(results.size(), 10u);
  for (std::uint64_t task = 0; task < 10; ++task)
    EXPECT_EQ(results.at(1000 + 7 * task).PYMAX, static_cast<double>(task));
}

// With the standard streams closed, the pool's pipes would take descriptors 0 to 2,
// which every worker points at /dev/null: the pipes stay above them.
TEST(WorkerPool, ClosedStandardStreamsLeaveThePipesAlone) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(STDIN_FILENO);
    ::close(STDOUT_FILENO);
    ::close(STDERR_FILENO);
    const PoolRun run = run_pool(6, 2, [](std::uint64_t) { return kFine; });
    if (run.results.size() != 6) ::_exit(1);
    for (const auto& [i, r] : run.results) {
      if (r.ending != DesignEnding::Converged || r.PYMAX != static_cast<double>(i)) ::_exit(2);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: designs missing, 2: designs that failed";
}

TEST(WorkerPool, NoDesignsNoWorkers) {
  const PoolRun run = run_pool(0, 4, [](std::uint64_t) { return kFine; });
  EXPECT_EQ(run.end.kind, PoolEnd::Kind::Completed);
  EXPECT_TRUE(run.results.empty());
}

}  // namespace
}  // namespace vimtak::sweep
