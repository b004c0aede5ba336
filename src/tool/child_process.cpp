/*
 * Starts a child by fork, signals it and collects its end with waitpid. An object owns its child:
 * a move hands the process id on and leaves -1 behind, and destruction kills and reaps a child
 * still running. Once poll() or wait() has stored the end in end_, both return it without another
 * waitpid.
 */
#include "tool/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "tool/exit_status.h"

namespace vimtak::tool {

// A child ended by SIGINT gives 130; one that exits with 3 gives 3.
int ChildEnd::shell_status() const {
  return by_signal() ? signal_status(signal) : exit_status;
}

ChildEnd ChildEnd::of_wait_status(int status) {
  if (WIFSIGNALED(status)) return ChildEnd{0, WTERMSIG(status)};
  return ChildEnd{WEXITSTATUS(status), 0};
}

Result<ChildProcess> ChildProcess::start(const std::function<int()>& body,
                                         const ChildSetup& setup) {
  const pid_t pid = ::fork();
  if (pid < 0) return Outcome::system_error("cannot start a process", errno);
  // The child leaves through _exit, so it never returns into the caller's code or flushes stdio
  // buffers copied from the parent.
  if (pid == 0) {
    if (setup.own_process_group) ::setpgid(0, 0);
    if (setup.signal_mask) ::sigprocmask(SIG_SETMASK, &*setup.signal_mask, nullptr);
    ::_exit(body());
  }
  // Also here, so that the group exists before the caller can stop it.
  if (setup.own_process_group) ::setpgid(pid, pid);
  return ChildProcess(pid, setup.own_process_group);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), own_group_(other.own_group_), end_(other.end_) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    // The child held so far must be reaped before its id is overwritten, or it could no longer be
    // waited for.
    kill_and_reap();
    pid_ = std::exchange(other.pid_, -1);
    own_group_ = other.own_group_;
    end_ = other.end_;
  }
  return *this;
}

ChildProcess::~ChildProcess() {
  kill_and_reap();
}

void ChildProcess::kill_and_reap() {
  if (!running()) return;
  stop(SIGKILL);
  wait();
}

std::optional<ChildEnd> ChildProcess::poll() {
  if (end_ || pid_ <= 0) return end_;
  int status = 0;
  pid_t done = 0;
  do {
    // With WNOHANG, waitpid returns 0 while the child runs, so end_ stays empty.
    done = ::waitpid(pid_, &status, WNOHANG);
  } while (done < 0 && errno == EINTR);
  if (done == pid_) end_ = ChildEnd::of_wait_status(status);
  return end_;
}

ChildEnd ChildProcess::wait() {
  if (end_ || pid_ <= 0) return end_.value_or(ChildEnd{});
  int status = 0;
  pid_t done = 0;
  do {
    done = ::waitpid(pid_, &status, 0);
  } while (done < 0 && errno == EINTR);
  end_ = done == pid_ ? ChildEnd::of_wait_status(status) : ChildEnd{};
  return *end_;
}

void ChildProcess::stop(int signal) {
  if (pid_ <= 0) return;
  // A negative id signals the whole group, including processes the child started in it.
  if (own_group_) {
    ::kill(-pid_, signal);
  } else if (running()) {
    ::kill(pid_, signal);
  }
}

void exec_in_child(const std::string& program, const std::vector<std::string>& arguments,
                   int error_fd) {
  // An ignored signal stays ignored across exec, so the default is restored for the new program.
  std::signal(SIGXFSZ, SIG_DFL);
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  // execv finds the end of the list by this null pointer, hence the extra place reserved.
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  if (error_fd >= 0) {
    // Reached only when execv fails; errno is saved before write can change it.
    const int error = errno;
    [[maybe_unused]] const ssize_t written = ::write(error_fd, &error, sizeof error);
  }
  ::_exit(127);
}

}  // namespace vimtak::tool
