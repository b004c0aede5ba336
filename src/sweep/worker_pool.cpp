#include "sweep/worker_pool.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <deque>
#include <optional>
#include <set>
#include <type_traits>
#include <vector>

#include "core/descriptor_io.h"
#include "core/run_error.h"
#include "tool/tool_start.h"

namespace vimtak::sweep {
namespace {

constexpr int kTickMilliseconds = 100;
// A worker that cannot set up its standard streams ends with this, having said nothing.
constexpr int kNoStreams = 126;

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

// ---- The worker's side -----------------------------------------------------------------

// What the run-time error stop's witness needs in a worker: where to report, and the
// design being computed.
volatile int stop_report_fd = -1;
volatile std::uint64_t design_in_hand = 0;

// The witness of the run-time error stop in a worker: the design's Error result with the
// stop's code, as the worker's last word. Called inside a signal handler: it only writes.
void report_stop(int code) {
  const ResultMessage stopped{design_in_hand, failed_design(code)};
  static_cast<void>(write_all(stop_report_fd, &stopped, sizeof stopped));
}

bool discard_standard_streams() {
  const int null = ::open("/dev/null", O_RDWR);
  if (null < 0) return false;
  ::dup2(null, STDIN_FILENO);
  ::dup2(null, STDOUT_FILENO);
  if (null > STDOUT_FILENO) ::close(null);
  return true;
}

int serve_designs(int task_fd, int result_fd, DesignComputation compute) {
  for (const int signal : tool::kStopSignals) std::signal(signal, SIG_IGN);
  std::signal(SIGPIPE, SIG_DFL);
  if (!discard_standard_streams()) return kNoStreams;
  stop_report_fd = result_fd;
  set_runtime_error_witness(report_stop);
  enable_floating_point_stop();
  TaskMessage task;
  while (read_whole(task_fd, &task, sizeof task)) {
    design_in_hand = task.index;
    const ResultMessage done{task.index, compute(task.design)};
    if (!write_whole(result_fd, &done, sizeof done)) return 0;
  }
  return 0;
}

// ---- The pool's side -------------------------------------------------------------------

struct Worker {
  std::optional<tool::ChildProcess> process;
  int task_fd = -1;                // the pool writes tasks here
  int result_fd = -1;              // and reads results here
  std::optional<DesignTask> task;  // the design it computes
};

class Pool {
 public:
  Pool(const PoolSetup& setup, const DesignSource& designs, const ResultSink& results)
      : setup_(setup), designs_(designs), results_(results) {}
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  ~Pool() { end_workers(); }

  tool::Result<PoolEnd> run();

 private:
  tool::Outcome start(Worker& worker);
  void hand_out();
  bool stop_requested() const;
  tool::Outcome wait_for_results(int timeout_ms);
  tool::Outcome take_result(Worker& worker);
  tool::Outcome replace(Worker& worker);
  tool::Outcome ended_without_result(Worker& worker);
  void end_workers();

  const PoolSetup& setup_;
  const DesignSource& designs_;
  const ResultSink& results_;
  std::vector<Worker> workers_;
  std::uint64_t next_ = 0;
  std::uint64_t finished_ = 0;
  std::deque<DesignTask> again_;          // designs to hand to a fresh worker once more
  std::set<std::uint64_t> handed_again_;  // the designs that have been
  std::optional<PoolEnd> lost_;
  bool stopping_ = false;
};

tool::Outcome Pool::start(Worker& worker) {
  int task[2];
  int result[2];
  // Above the standard streams, which every worker points at /dev/null.
  if (pipe_above_standard_streams(task) != 0)
    return tool::Outcome::system_error("cannot start a worker", errno);
  if (pipe_above_standard_streams(result) != 0) {
    const int error = errno;
    ::close(task[0]);
    ::close(task[1]);
    return tool::Outcome::system_error("cannot start a worker", error);
  }
  const auto body = [&]() {
    for (Worker& other : workers_) {
      close_fd(other.task_fd);
      close_fd(other.result_fd);
    }
    if (setup_.stop_fd >= 0) ::close(setup_.stop_fd);
    ::close(task[1]);
    ::close(result[0]);
    return serve_designs(task[0], result[1], setup_.compute);
  };
  tool::Result<tool::ChildProcess> child = tool::ChildProcess::start(body);
  ::close(task[0]);
  ::close(result[1]);
  if (!child) {
    ::close(task[1]);
    ::close(result[0]);
    return child.outcome();
  }
  worker.process.emplace(std::move(*child));
  worker.task_fd = task[1];
  worker.result_fd = result[0];
  worker.task.reset();
  return tool::Outcome::ok();
}

void Pool::hand_out() {
  for (Worker& worker : workers_) {
    if (!worker.process || worker.task) continue;
    if (!again_.empty()) {
      worker.task = again_.front();
      again_.pop_front();
    } else if (next_ < setup_.designs) {
      worker.task = designs_(next_++);
    } else {
      return;
    }
    const TaskMessage task{worker.task->id, worker.task->design};
    // A worker that has gone away is noticed by its result pipe, which then ends.
    write_whole(worker.task_fd, &task, sizeof task);
  }
}

bool Pool::stop_requested() const {
  if (setup_.stop_fd < 0) return false;
  pollfd stop{setup_.stop_fd, POLLIN, 0};
  return ::poll(&stop, 1, 0) > 0;
}

tool::Outcome Pool::wait_for_results(int timeout_ms) {
  std::vector<pollfd> watched;
  std::vector<Worker*> owners;
  if (setup_.stop_fd >= 0 && !stopping_) {
    watched.push_back({setup_.stop_fd, POLLIN, 0});
    owners.push_back(nullptr);
  }
  for (Worker& worker : workers_) {
    if (worker.task) {
      watched.push_back({worker.result_fd, POLLIN, 0});
      owners.push_back(&worker);
    }
  }
  if (::poll(watched.data(), watched.size(), timeout_ms) <= 0)
    return tool::Outcome::ok();  // time's up, or a signal came: the caller looks again
  for (std::size_t i = 0; i < watched.size(); ++i) {
    if (owners[i] == nullptr || (watched[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    if (tool::Outcome taken = take_result(*owners[i]); !taken) return taken;
  }
  return tool::Outcome::ok();
}

tool::Outcome Pool::take_result(Worker& worker) {
  ResultMessage done;
  if (!read_whole(worker.result_fd, &done, sizeof done)) return ended_without_result(worker);
  worker.task.reset();
  ++finished_;
  results_(done.index, done.result);
  // A run-time error stop was the worker's last word: it has ended with it.
  if (done.result.ending == DesignEnding::Error) return replace(worker);
  return tool::Outcome::ok();
}

// Waits for the worker's end and starts a fresh one in its place, unless the pool stops.
tool::Outcome Pool::replace(Worker& worker) {
  worker.process->wait();
  worker.process.reset();
  close_fd(worker.task_fd);
  close_fd(worker.result_fd);
  if (stopping_ || lost_) return tool::Outcome::ok();
  return start(worker);
}

// The worker ended without a result for its design: the design goes to a fresh worker
// once more, or, when it has been there already, is lost and the pool stops.
tool::Outcome Pool::ended_without_result(Worker& worker) {
  const DesignTask task = *worker.task;
  worker.task.reset();
  const tool::ChildEnd end = worker.process->wait();
  if (!stopping_ && !lost_) {
    if (handed_again_.insert(task.id).second) {
      again_.push_back(task);
    } else {
      lost_ = PoolEnd{PoolEnd::Kind::Lost, task.id, end};
    }
  }
  return replace(worker);
}

void Pool::end_workers() {
  for (Worker& worker : workers_) {
    if (!worker.process) continue;
    close_fd(worker.task_fd);  // an idle worker ends at the end of its task pipe
    if (worker.task) worker.process->stop(SIGKILL);
    worker.process->wait();
    worker.process.reset();
    close_fd(worker.result_fd);
    worker.task.reset();
  }
}

tool::Result<PoolEnd> Pool::run() {
  const std::uint64_t count = std::min<std::uint64_t>(
      setup_.designs, static_cast<std::uint64_t>(std::max(setup_.workers, 1)));
  workers_.resize(count);
  for (Worker& worker : workers_) {
    if (tool::Outcome started = start(worker); !started) return started;
  }
  while (finished_ < setup_.designs) {
    if (lost_ || stop_requested()) {
      stopping_ = true;
      // Keep what has finished already.
      if (tool::Outcome taken = wait_for_results(0); !taken) return taken;
      end_workers();
      return lost_ ? *lost_ : PoolEnd{PoolEnd::Kind::Stopped, 0, {}};
    }
    hand_out();
    if (tool::Outcome taken = wait_for_results(kTickMilliseconds); !taken) return taken;
    if (setup_.on_tick) setup_.on_tick();
  }
  end_workers();
  return PoolEnd{PoolEnd::Kind::Completed, 0, {}};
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

tool::Result<PoolEnd> run_worker_pool(const PoolSetup& setup, const DesignSource& designs,
                                      const ResultSink& results) {
  const IgnoredBrokenPipes ignored;
  Pool pool(setup, designs, results);
  return pool.run();
}

}  // namespace vimtak::sweep
