// The worker pool with stand-in computations: every design comes back exactly once,
// a worker that dies costs only its own design, and a stop leaves no process behind.
#include "sweep/worker_pool.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <map>
#include <set>
#include <thread>
#include <vector>

namespace vimtak::sweep {
namespace {

// The stand-ins read their instructions from the answers: gs is the design's number,
// po says how it ends.
constexpr double kFine = 1;
constexpr double kDivideByZero = 0;
constexpr double kKilled = -9;
constexpr double kTerminated = -15;
constexpr double kHungUp = -1;
constexpr double kSlow = 5;

DesignResult stand_in(const SweepDesign& design) {
  const DesignAnswers& a = design.answers;
  if (a.po == kDivideByZero) {
    volatile long double zero = 0;
    DesignResult r;
    r.PYMAX = static_cast<double>(1.0L / zero);  // the floating-point stop: status 200
    return r;
  }
  if (a.po == kKilled) ::raise(SIGKILL);
  if (a.po == kTerminated) ::raise(SIGTERM);
  if (a.po == kHungUp) ::raise(SIGHUP);
  if (a.po == kSlow) std::this_thread::sleep_for(std::chrono::milliseconds(30));
  DesignResult r;
  r.ending = DesignEnding::Converged;
  r.PYMAX = a.gs;
  r.KS = static_cast<int>(::getpid() % 30000);
  return r;
}

struct PoolRun {
  PoolEnd end = PoolEnd::Completed;
  std::map<std::uint64_t, DesignResult> results;
  int repeated = 0;
};

// Designs numbered 0 to n - 1, each ending as `how(index)` says.
template <typename How>
PoolRun run_pool(std::uint64_t n, int workers, How how, int stop_fd = -1,
                 std::function<void(const PoolRun&)> after_result = {}) {
  PoolRun run;
  PoolSetup setup;
  setup.designs = n;
  setup.workers = workers;
  setup.compute = stand_in;
  setup.stop_fd = stop_fd;
  run.end = run_worker_pool(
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
  return run;
}

bool no_child_left() {
  return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

TEST(WorkerPool, EveryDesignComesBackOnceWithItsOwnResult) {
  const PoolRun run = run_pool(40, 3, [](std::uint64_t i) { return i % 4 == 0 ? kSlow : kFine; });
  EXPECT_EQ(run.end, PoolEnd::Completed);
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

TEST(WorkerPool, ADyingWorkerCostsOnlyItsOwnDesign) {
  const auto how = [](std::uint64_t i) {
    return i == 3 || i == 7 ? kDivideByZero : i == 5 ? kKilled : kFine;
  };
  const PoolRun run = run_pool(12, 2, how);
  ASSERT_EQ(run.results.size(), 12u);
  EXPECT_EQ(run.repeated, 0);
  for (const auto& [i, r] : run.results) {
    if (i == 3 || i == 7) {
      EXPECT_EQ(r.ending, DesignEnding::Error) << i;
      EXPECT_EQ(r.code, 200) << "the floating-point stop's code, design " << i;
    } else if (i == 5) {
      EXPECT_EQ(r.ending, DesignEnding::Error);
      EXPECT_EQ(r.code, 128 + SIGKILL);
    } else {
      EXPECT_EQ(r.ending, DesignEnding::Converged) << i;
      EXPECT_EQ(r.PYMAX, static_cast<double>(i));
    }
  }
  EXPECT_TRUE(no_child_left());
}

class StoppedWorker : public ::testing::TestWithParam<double> {};

// SIGTERM or SIGHUP reaching a worker (a scheduler or a closed terminal signals every
// process of the job): not its design's failure, but the end of the run.
TEST_P(StoppedWorker, LeavesItsDesignWithoutAResultAndStopsThePool) {
  const double stopped = GetParam();
  const auto how = [stopped](std::uint64_t i) { return i == 5 ? stopped : kFine; };
  const PoolRun run = run_pool(400, 2, how);
  EXPECT_EQ(run.end, PoolEnd::Stopped);
  EXPECT_EQ(run.results.count(5), 0u);
  EXPECT_LT(run.results.size(), 400u) << "no worker replaced the stopped one";
  for (const auto& [i, r] : run.results) EXPECT_EQ(r.ending, DesignEnding::Converged) << i;
  EXPECT_TRUE(no_child_left());
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedWorker, ::testing::Values(kTerminated, kHungUp),
                         [](const ::testing::TestParamInfo<double>& info) {
                           return info.param == kTerminated ? std::string("Sigterm")
                                                            : std::string("Sighup");
                         });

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
  EXPECT_EQ(run.end, PoolEnd::Stopped);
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
  EXPECT_EQ(run.end, PoolEnd::Completed);
  EXPECT_TRUE(run.results.empty());
}

}  // namespace
}  // namespace vimtak::sweep
