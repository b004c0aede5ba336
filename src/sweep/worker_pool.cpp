#include "sweep/worker_pool.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <optional>
#include <system_error>
#include <type_traits>
#include <vector>

#include "core/descriptor_io.h"
#include "core/run_error.h"
#include "tool/tool_start.h"

namespace vimtak::sweep {
namespace {

constexpr int kTickMilliseconds = 100;

struct TaskMessage {
  std::uint64_t index = 0;
  SweepDesign design;
};

struct ResultMessage {
  std::uint64_t index = 0;
  DesignResult result;
};

// A message no longer than PIPE_BUF travels through a pipe in one piece.
static_assert(std::is_trivially_copyable_v<TaskMessage> && sizeof(TaskMessage) <= PIPE_BUF);
static_assert(std::is_trivially_copyable_v<ResultMessage> && sizeof(ResultMessage) <= PIPE_BUF);

// Reads exactly `size` bytes; false at the end of the pipe or on an error.
bool read_whole(int fd, void* data, std::size_t size) {
  auto* at = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::read(fd, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool write_whole(int fd, const void* data, std::size_t size) {
  return write_all(fd, data, size) == 0;
}

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// The code that a worker's end gives to the design it held.
int code_of_status(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// A worker ended by SIGTERM or SIGHUP was stopped from outside, as a batch scheduler
// or a closed terminal stops every process of the job at once; its design did not fail.
bool stopped_from_outside(int status) {
  return WIFSIGNALED(status) &&
         std::ranges::find(tool::kStopSignals, WTERMSIG(status)) != std::end(tool::kStopSignals);
}

void discard_standard_streams() {
  const int null = ::open("/dev/null", O_RDWR);
  if (null < 0) ::_exit(126);
  ::dup2(null, STDIN_FILENO);
  ::dup2(null, STDOUT_FILENO);
  if (null > STDOUT_FILENO) ::close(null);
}

[[noreturn]] void serve_designs(int task_fd, int result_fd, DesignComputation compute) {
  std::signal(SIGINT, SIG_IGN);
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGPIPE, SIG_DFL);
  discard_standard_streams();
  enable_floating_point_stop();
  TaskMessage task;
  while (read_whole(task_fd, &task, sizeof task)) {
    const ResultMessage done{task.index, compute(task.design)};
    if (!write_whole(result_fd, &done, sizeof done)) ::_exit(0);
  }
  ::_exit(0);
}

struct Worker {
  pid_t pid = -1;
  int task_fd = -1;    // the pool writes tasks here
  int result_fd = -1;  // and reads results here
  std::optional<std::uint64_t> design;
};

class Pool {
 public:
  Pool(const PoolSetup& setup, const DesignSource& designs, const ResultSink& results)
      : setup_(setup), designs_(designs), results_(results) {}
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  ~Pool() { end_workers(SIGTERM); }

  PoolEnd run();

 private:
  void start(Worker& worker);
  void hand_out();
  bool stop_requested() const;
  void wait_for_results(int timeout_ms);
  void take_result(Worker& worker);
  void replace_ended(Worker& worker);
  void end_workers(int signal);

  const PoolSetup& setup_;
  const DesignSource& designs_;
  const ResultSink& results_;
  std::vector<Worker> workers_;
  std::uint64_t next_ = 0;
  std::uint64_t finished_ = 0;
  bool stopping_ = false;
  bool worker_stopped_ = false;  // a worker was stopped from outside: the run stops too
};

void Pool::start(Worker& worker) {
  int task[2];
  int result[2];
  // Above the standard streams, which every worker points at /dev/null.
  if (pipe_above_standard_streams(task) != 0)
    throw std::system_error(errno, std::generic_category(), "pipe");
  if (pipe_above_standard_streams(result) != 0) {
    const int error = errno;
    ::close(task[0]);
    ::close(task[1]);
    throw std::system_error(error, std::generic_category(), "pipe");
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (Worker& other : workers_) {
      close_fd(other.task_fd);
      close_fd(other.result_fd);
    }
    if (setup_.stop_fd >= 0) ::close(setup_.stop_fd);
    ::close(task[1]);
    ::close(result[0]);
    serve_designs(task[0], result[1], setup_.compute);
  }
  const int error = errno;
  ::close(task[0]);
  ::close(result[1]);
  if (pid < 0) {
    ::close(task[1]);
    ::close(result[0]);
    throw std::system_error(error, std::generic_category(), "fork");
  }
  worker = Worker{pid, task[1], result[0], std::nullopt};
}

void Pool::hand_out() {
  for (Worker& worker : workers_) {
    if (next_ == setup_.designs) return;
    if (worker.pid < 0 || worker.design) continue;
    const DesignTask next = designs_(next_++);
    const TaskMessage task{next.id, next.design};
    worker.design = next.id;
    // A worker that has gone away is noticed by its result pipe, which then ends.
    write_whole(worker.task_fd, &task, sizeof task);
  }
}

bool Pool::stop_requested() const {
  if (setup_.stop_fd < 0) return false;
  pollfd stop{setup_.stop_fd, POLLIN, 0};
  return ::poll(&stop, 1, 0) > 0;
}

void Pool::wait_for_results(int timeout_ms) {
  std::vector<pollfd> watched;
  std::vector<Worker*> owners;
  if (setup_.stop_fd >= 0 && !stopping_) {
    watched.push_back({setup_.stop_fd, POLLIN, 0});
    owners.push_back(nullptr);
  }
  for (Worker& worker : workers_) {
    if (worker.design) {
      watched.push_back({worker.result_fd, POLLIN, 0});
      owners.push_back(&worker);
    }
  }
  if (::poll(watched.data(), watched.size(), timeout_ms) <= 0)
    return;  // time's up, or a signal came: the caller looks again
  for (std::size_t i = 0; i < watched.size(); ++i) {
    if (owners[i] != nullptr && (watched[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
      take_result(*owners[i]);
  }
}

void Pool::take_result(Worker& worker) {
  ResultMessage done;
  if (!read_whole(worker.result_fd, &done, sizeof done)) {
    replace_ended(worker);
    return;
  }
  worker.design.reset();
  ++finished_;
  results_(done.index, done.result);
}

// The worker ended while computing its design: that design failed with the worker's
// exit code, and a new worker takes over (unless the pool is stopping). A worker stopped
// from outside leaves its design without a result and stops the run.
void Pool::replace_ended(Worker& worker) {
  int status = 0;
  while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
  }
  close_fd(worker.task_fd);
  close_fd(worker.result_fd);
  worker.pid = -1;
  const std::uint64_t design = *worker.design;
  worker.design.reset();
  if (stopped_from_outside(status)) {
    worker_stopped_ = true;
    return;
  }
  ++finished_;
  results_(design, failed_design(code_of_status(status)));
  if (!stopping_) start(worker);
}

void Pool::end_workers(int signal) {
  for (Worker& worker : workers_) {
    if (worker.pid < 0) continue;
    if (signal != 0) ::kill(worker.pid, signal);
    close_fd(worker.task_fd);  // an idle worker ends at the end of its task pipe
    close_fd(worker.result_fd);
    int status = 0;
    while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
    }
    worker.pid = -1;
  }
}

PoolEnd Pool::run() {
  const std::uint64_t count = std::min<std::uint64_t>(
      setup_.designs, static_cast<std::uint64_t>(std::max(setup_.workers, 1)));
  workers_.resize(count);
  for (Worker& worker : workers_) start(worker);
  while (finished_ < setup_.designs) {
    if (stop_requested() || worker_stopped_) {
      stopping_ = true;
      wait_for_results(0);  // keep what has finished already
      end_workers(SIGTERM);
      return PoolEnd::Stopped;
    }
    hand_out();
    wait_for_results(kTickMilliseconds);
    if (setup_.on_tick) setup_.on_tick();
  }
  end_workers(0);
  return PoolEnd::Completed;
}

// Writing to a worker that has ended must not end the pool's own process.
class IgnoredBrokenPipes {
 public:
  IgnoredBrokenPipes() { previous_ = std::signal(SIGPIPE, SIG_IGN); }
  ~IgnoredBrokenPipes() { std::signal(SIGPIPE, previous_); }
  IgnoredBrokenPipes(const IgnoredBrokenPipes&) = delete;
  IgnoredBrokenPipes& operator=(const IgnoredBrokenPipes&) = delete;

 private:
  void (*previous_)(int) = SIG_DFL;
};

}  // namespace

PoolEnd run_worker_pool(const PoolSetup& setup, const DesignSource& designs,
                        const ResultSink& results) {
  const IgnoredBrokenPipes ignored;
  Pool pool(setup, designs, results);
  return pool.run();
}

}  // namespace vimtak::sweep
