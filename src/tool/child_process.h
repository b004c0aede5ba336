// The tools' child processes: one component that forks, waits and stops them.
//
// `ChildProcess::start` forks; the child runs `body` and exits with the status it
// returns (never returning into the caller's code). A child may get a process group of
// its own (set on both sides of the fork, so that it exists before any stop is sent),
// so that whatever it starts is stopped together with it; and it may have its signal
// mask set before the body runs (a caller that holds its stop signals blocked while it
// forks lets the child take them as usual).
//
// The waits retry when a signal interrupts them. The end of a child is a `ChildEnd`: an
// exit with its status, or a death by a signal with the signal's number; the two are
// never confused (a child that exits with 143 is not one killed by SIGTERM). A child
// object that is destroyed while the child still runs kills it (its group, when it has
// one) with SIGKILL and waits for it, so that no child outlives its owner unnoticed.
//
// `exec_in_child` is the body's way to run another program: it sets SIGXFSZ back to
// its default (the tools ignore it; an ignored signal stays ignored across exec) and
// execs; when the exec fails the child ends with 127.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tool/outcome.h"

namespace vimtak::tool {

struct ChildEnd {
  int exit_status = 0;  // the child's exit status, when it exited
  int signal = 0;       // the signal that ended it; 0 when it exited

  bool by_signal() const { return signal != 0; }
  bool exited_with(int status) const { return !by_signal() && exit_status == status; }
  // As the shell shows it: the exit status, or 128 + the signal.
  int shell_status() const;
  // From waitpid's status word.
  static ChildEnd of_wait_status(int status);
};

struct ChildSetup {
  bool own_process_group = false;
  // The signal mask the child's body starts with; unchanged when empty.
  std::optional<sigset_t> signal_mask;
};

class ChildProcess {
 public:
  static Result<ChildProcess> start(const std::function<int()>& body, const ChildSetup& setup = {});

  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  pid_t pid() const { return pid_; }
  bool running() const { return pid_ > 0 && !end_; }
  // The child's end if it has ended, without waiting.
  std::optional<ChildEnd> poll();
  // Waits for the child's end.
  ChildEnd wait();
  // Sends `signal` to the child, or to its whole group when it has one of its own; a
  // group is signalled also after the child has ended, so that whatever it left running
  // there goes too (the group's number is nobody else's while a member of it lives).
  void stop(int signal);

 private:
  ChildProcess(pid_t pid, bool own_group) : pid_(pid), own_group_(own_group) {}
  void kill_and_reap();
  pid_t pid_ = -1;
  bool own_group_ = false;
  std::optional<ChildEnd> end_;
};

// Runs `program` with `arguments` (arguments[0] is the program's name) from a child's
// body; returns only by ending the child with 127 when the exec fails, after writing
// the exec's error number (an int) to `error_fd` when one is given (a close-on-exec
// pipe, which then reads nothing after a successful exec).
[[noreturn]] void exec_in_child(const std::string& program,
                                const std::vector<std::string>& arguments, int error_fd = -1);

}  // namespace vimtak::tool
