// The tools' one child-process component: an exit told from a death by a signal, waits
// that survive interrupting signals, a group stopped together, no child left behind.
#include "tool/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <string>
#include <string_view>

namespace vimtak::tool {
namespace {

// Starts real children through ChildProcess::start(), each running a function whose return value
// becomes its exit status, and checks how wait(), poll(), stop() and the destructor deal with
// them. A child shares no memory with the test once it is forked, so a grandchild's pid or the
// error of an exec comes back through a pipe. The test closes its own write end before it reads,
// so that the read can see the end of the pipe.
TEST(ChildProcess, AnExitIsNeverTakenForADeathBySignal) {
  struct EndCase {
    const char* what;
    int (*body)();
    ChildEnd expected;
  };
  // Exit 143 and SIGTERM (128 + 15) have the same shell status, so only exit_status and signal
  // tell them apart. The 0 after each raise() merely gives the lambda its int; the signal ends the
  // child before it is returned.
  const EndCase cases[] = {
      {"exit 0", [] { return 0; }, {0, 0}},
      {"exit 143, as a killed process shows in the shell", [] { return 143; }, {143, 0}},
      {"exit 205", [] { return 205; }, {205, 0}},
      {"SIGTERM", [] { return std::raise(SIGTERM), 0; }, {0, SIGTERM}},
      {"SIGKILL", [] { return std::raise(SIGKILL), 0; }, {0, SIGKILL}},
      {"SIGUSR1", [] { return std::raise(SIGUSR1), 0; }, {0, SIGUSR1}},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    Result<ChildProcess> child = ChildProcess::start(c.body);
    ASSERT_TRUE(child.is_ok());
    const ChildEnd end = child->wait();
    EXPECT_EQ(end.exit_status, c.expected.exit_status);
    EXPECT_EQ(end.signal, c.expected.signal);
    EXPECT_EQ(end.by_signal(), c.expected.signal != 0);
    EXPECT_EQ(end.shell_status(),
              c.expected.signal != 0 ? 128 + c.expected.signal : c.expected.exit_status);
  }
}

// A handler that does nothing is needed: SIG_IGN would not interrupt the wait, and the default
// action of SIGALRM would end the test.
void ignore(int) {}

TEST(ChildProcess, AWaitInterruptedByASignalGoesOnWaiting) {
  struct sigaction action {};
  action.sa_handler = ignore;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: waitpid returns EINTR
  struct sigaction previous {};
  ASSERT_EQ(::sigaction(SIGALRM, &action, &previous), 0);
  // The child sleeps for one second and the alarm comes after 100 ms, so the signal arrives while
  // the parent is waiting.
  Result<ChildProcess> child = ChildProcess::start([] {
    ::sleep(1);
    return 7;
  });
  ASSERT_TRUE(child.is_ok());
  ::ualarm(100000, 0);
  const ChildEnd end = child->wait();
  ::sigaction(SIGALRM, &previous, nullptr);
  EXPECT_TRUE(end.exited_with(7));
}

bool alive(pid_t pid) {
  // Signal 0 only asks whether the process exists. Any error but ESRCH, such as EPERM, means that
  // it does; a zombie counts as alive too.
  return ::kill(pid, 0) == 0 || errno != ESRCH;
}

TEST(ChildProcess, AStopReachesEverythingInTheChildsGroup) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  Result<ChildProcess> child = ChildProcess::start(
      [&]() -> int {
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
          for (;;) ::pause();
        }
        // The pid goes out only after the fork, so once the test has read it the grandchild exists
        // and the stop cannot come too early.
        static_cast<void>(::write(ends[1], &grandchild, sizeof grandchild));
        for (;;) ::pause();
      },
      ChildSetup{.own_process_group = true, .signal_mask = {}});
  ASSERT_TRUE(child.is_ok());
  ::close(ends[1]);
  pid_t grandchild = 0;
  ASSERT_EQ(::read(ends[0], &grandchild, sizeof grandchild),
            static_cast<ssize_t>(sizeof grandchild));
  ::close(ends[0]);
  // The grandchild inherits the group its parent leads, and a group's id is its leader's pid.
  EXPECT_EQ(::getpgid(grandchild), child->pid());
  child->stop(SIGTERM);
  const ChildEnd end = child->wait();
  EXPECT_EQ(end.signal, SIGTERM);
  // The grandchild, reparented, dies too; give init a moment to reap it.
  for (int i = 0; i < 200 && alive(grandchild); ++i) ::usleep(10000);
  // The loop above allows up to 200 waits of 10 ms, about two seconds.
  EXPECT_FALSE(alive(grandchild));
}

TEST(ChildProcess, AChildOutlivesNoOwner) {
  // Kept outside the block because the ChildProcess is gone when the checks below need the pid.
  pid_t pid = -1;
  {
    Result<ChildProcess> child = ChildProcess::start([]() -> int {
      for (;;) ::pause();
    });
    ASSERT_TRUE(child.is_ok());
    pid = child->pid();
    // An empty poll() means that the child is still running, so it is the destructor that has to
    // end it.
    EXPECT_FALSE(child->poll().has_value());
  }
  // Reaped by the destructor: no such process any more, not even a zombie.
  EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1);
  // A zombie would still accept signal 0; the failure shows that the child was reaped as well as
  // ended.
  EXPECT_EQ(::kill(pid, 0), -1);
}

TEST(ChildProcess, TheChildStartsWithTheMaskItIsGiven) {
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  sigset_t previous;
  // Blocked in the test itself, so a child that merely inherited its mask would return 1.
  ASSERT_EQ(::sigprocmask(SIG_BLOCK, &blocked, &previous), 0);
  sigset_t open;
  sigemptyset(&open);
  Result<ChildProcess> child = ChildProcess::start(
      [] {
        sigset_t now;
        ::sigprocmask(SIG_SETMASK, nullptr, &now);
        return sigismember(&now, SIGUSR1) ? 1 : 0;
      },
      ChildSetup{.own_process_group = false, .signal_mask = open});
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
  // Checked only after the old mask is back, since a failing ASSERT leaves the test at once.
  ASSERT_TRUE(child.is_ok());
  EXPECT_TRUE(child->wait().exited_with(0));
}

TEST(ChildProcess, AnExecThatFailsEndsTheChildWith127) {
  Result<ChildProcess> child =
      ChildProcess::start([]() -> int { exec_in_child("/nonexistent/program", {"program"}); });
  ASSERT_TRUE(child.is_ok());
  EXPECT_TRUE(child->wait().exited_with(127));
}

// The caller learns why through a close-on-exec pipe, which stays empty when the exec
// succeeds.
TEST(ChildProcess, AnExecThatFailsSaysWhy) {
  for (const char* program : {"/nonexistent/program", "/bin/true"}) {
    SCOPED_TRACE(program);
    int ends[2];
    // With O_CLOEXEC a successful exec closes the child's write end, and the read below gets 0
    // bytes; a failed one leaves it open for the error number.
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    Result<ChildProcess> child =
        ChildProcess::start([&]() -> int { exec_in_child(program, {"program"}, ends[1]); });
    ::close(ends[1]);
    ASSERT_TRUE(child.is_ok());
    int error = 0;
    const ssize_t got = ::read(ends[0], &error, sizeof error);
    ::close(ends[0]);
    const bool fails = std::string_view(program) != "/bin/true";
    EXPECT_EQ(got, fails ? static_cast<ssize_t>(sizeof error) : 0);
    if (fails) {
      EXPECT_EQ(error, ENOENT);
    }
    EXPECT_TRUE(child->wait().exited_with(fails ? 127 : 0));
  }
}

// Gone, or a zombie that its new parent has not reaped yet.
bool dead(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(stat, text);
  // The line reads "pid (name) state ...", and the name may itself contain a parenthesis, so the
  // last one is sought; the state letter stands two characters after it. A process that is gone
  // has no such file, which leaves the text empty.
  const std::size_t paren = text.rfind(')');
  return text.empty() || (paren != std::string::npos && text.substr(paren + 2, 1) == "Z");
}

TEST(ChildProcess, AStopAfterTheChildsEndReachesWhatItLeftInItsGroup) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  Result<ChildProcess> child = ChildProcess::start(
      [&]() -> int {
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
          for (;;) ::pause();
        }
        static_cast<void>(::write(ends[1], &grandchild, sizeof grandchild));
        // Leaves at once, with the grandchild still pausing in the group.
        return 0;
      },
      ChildSetup{.own_process_group = true, .signal_mask = {}});
  ASSERT_TRUE(child.is_ok());
  ::close(ends[1]);
  pid_t grandchild = 0;
  ASSERT_EQ(::read(ends[0], &grandchild, sizeof grandchild),
            static_cast<ssize_t>(sizeof grandchild));
  ::close(ends[0]);
  EXPECT_TRUE(child->wait().exited_with(0));
  // Shows that the child's own end did not take the grandchild along, so its death below is the
  // work of stop().
  EXPECT_FALSE(dead(grandchild));
  // The child is already reaped, but its group lives on while the grandchild is in it, and the
  // signal goes to that group.
  child->stop(SIGKILL);
  for (int i = 0; i < 200 && !dead(grandchild); ++i) ::usleep(10000);
  EXPECT_TRUE(dead(grandchild));
  // Cleans up when the check above has failed; otherwise the grandchild would pause for ever.
  if (!dead(grandchild)) ::kill(grandchild, SIGKILL);
}

}  // namespace
}  // namespace vimtak::tool
