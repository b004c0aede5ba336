/*
 * Runs ccx once on a deck in a temporary folder and turns the way it ended into a status, a
 * message and, when solved, the displacements. run_ccx holds the stop signals back, then
 * run_ccx_held finds the binary, writes the deck and calls run_in_group, which starts the child
 * and waits for it or kills it. The log and the .dat file are read before run_ccx_held returns,
 * since its Folder then removes them unless they are to be kept. Only after that does run_ccx
 * raise a caught signal again.
 */
#include "check/ccx_run.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string_view>

#include "tool/child_process.h"
#include "tool/files.h"

namespace vimtak::check {
namespace {

// ccx takes the job name without an extension, reads leg.inp and writes leg.dat, so the input and
// answer files must be named after it.
constexpr const char* kJob = "leg";
constexpr auto kPollInterval = std::chrono::milliseconds(10);

bool executable_file(const std::string& path) {
  struct stat st {};
  // The file type is tested as well because directories usually carry the execute permission too.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The first line of the log that ccx marks as an error, without its marker.
std::string error_line(const std::string& log) {
  const std::size_t at = log.find("*ERROR");
  if (at == std::string::npos) return {};
  std::size_t end = log.find('\n', at);
  std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  // ccx continues a message on the next line; take that one too.
  if (end != std::string::npos) {
    // When the newline is the log's last character, end + 1 equals the log's length; substr
    // accepts that position and gives an empty string.
    const std::size_t next = log.find('\n', end + 1);
    std::string more =
        log.substr(end + 1, next == std::string::npos ? std::string::npos : next - end - 1);
    const std::size_t first = more.find_first_not_of(' ');
    // A next line that holds an asterisk is taken for a message or keyword of its own and left
    // out, as is a blank one.
    if (first != std::string::npos && more.find('*') == std::string::npos)
      line += " " + more.substr(first);
  }
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

// Looks for plain, case-sensitive fragments, so "diverge" also matches "divergence". It is asked
// only after a non-zero exit status, to tell a solve that gave up from other failures.
bool gave_up_iterating(const std::string& log) {
  static constexpr std::array<std::string_view, 5> kSigns = {
      "diverge", "increment size smaller than", "too many cutbacks", "increments reached",
      "not converge"};
  for (const std::string_view sign : kSigns)
    if (log.find(sign) != std::string::npos) return true;
  return false;
}

// Owns the temporary folder and removes it with its contents on destruction. It cannot be copied,
// since two owners would delete the same folder.
class Folder {
 public:
  Folder() = default;
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder() {
    if (!path_.empty() && !keep_) {
      // The overload with an error code is used because an exception leaving a destructor would
      // end the program.
      std::error_code ignored;
      std::filesystem::remove_all(path_, ignored);
    }
  }
  bool create(std::string& why) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vimtak-ccx-XXXXXX";
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string and
    // holds the real name afterwards. On failure path_ stays empty and the destructor removes
    // nothing.
    if (::mkdtemp(pattern.data()) == nullptr) {
      why = "cannot create a temporary folder " + pattern + ": " + std::strerror(errno);
      return false;
    }
    path_ = pattern;
    return true;
  }
  void keep() { keep_ = true; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool keep_ = false;
};

// At most one of timed_out and interrupted_by is set. In both cases `end` describes a child that
// was sent SIGKILL here, so they must be looked at before it.
struct Ended {
  bool timed_out = false;
  int interrupted_by = 0;  // the signal that stopped the program while ccx ran
  tool::ChildEnd end;      // how ccx ended
};

// The signals that end the program from its terminal or its caller. While ccx runs
// they are held back and taken by the wait, so that ccx and the folder go first.
sigset_t stop_signals() {
  // The same set is blocked by run_ccx and waited for in run_in_group; sigtimedwait can only be
  // relied on for signals that are blocked, so the two uses must not drift apart.
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set, sig);
  return set;
}

// Runs `binary -i leg` in `folder` in a process group of its own, its stop signals
// unblocked (`unblocked`); `exec_errno` gets the error of a failed exec. False when
// ccx could not be started.
bool run_in_group(const std::string& binary, const std::filesystem::path& folder,
                  double timeout_seconds, const sigset_t& unblocked, Ended& ended,
                  int& exec_errno) {
  const std::string dir = folder.string();
  const std::string log = (folder / "ccx.log").string();
  std::array<int, 2> report{};  // the child's exec error, closed on a successful exec
  if (::pipe2(report.data(), O_CLOEXEC) != 0) {
    exec_errno = errno;
    return false;
  }
  tool::ChildSetup setup;
  // A signal typed at the terminal goes to the foreground group, so in a group of its own ccx does
  // not receive it and this program decides when to stop it.
  setup.own_process_group = true;
  // A signal mask survives exec; without this ccx would run with the stop signals blocked.
  setup.signal_mask = unblocked;
  tool::Result<tool::ChildProcess> started = tool::ChildProcess::start(
      [&]() -> int {
        ::close(report[0]);
        const int in = ::open("/dev/null", O_RDONLY);
        // Opened before chdir, so a log path that is relative because TMPDIR is relative still
        // leads to the folder.
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || ::chdir(dir.c_str()) != 0 || ::dup2(in, 0) < 0 ||
            ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) {
          // Saved first, because the write may change errno.
          const int error = errno;
          [[maybe_unused]] const ssize_t n = ::write(report[1], &error, sizeof error);
          return 127;
        }
        ::setenv("OMP_NUM_THREADS", "1", 0);  // unless the caller's environment sets it
        tool::exec_in_child(binary, {binary, "-i", kJob}, report[1]);
      },
      setup);
  ::close(report[1]);
  if (!started) {
    ::close(report[0]);
    exec_errno = EAGAIN;
    return false;
  }
  tool::ChildProcess& ccx = *started;
  int error = 0;
  ssize_t got = 0;
  // The parent's own write end is already closed; if it were open, this read would never see the
  // end of the pipe after a successful exec. The read blocks until the child has reached its exec
  // or failed, and is repeated when a signal handler interrupts it.
  do {
    got = ::read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  // A whole int is the child's error, and an empty read means the exec succeeded. After a failed
  // exec the loop below still runs, to collect the child, and the function returns true, so the
  // caller must test exec_errno as well.
  exec_errno = got == static_cast<ssize_t>(sizeof error) ? error : 0;

  // The steady clock keeps the limit unaffected by changes of the system time, and the conversion
  // from double keeps fractions such as 0.5 s.
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(timeout_seconds));
  const sigset_t stops = stop_signals();
  while (true) {
    // Polled before the clock is read, so a ccx that has already finished counts as finished even
    // when the deadline has just passed.
    if (const std::optional<tool::ChildEnd> end = ccx.poll()) {
      ended.end = *end;
      break;
    }
    const bool late = std::chrono::steady_clock::now() >= deadline;
    // The whole interval goes into the nanoseconds field, here 10000000, which must stay below one
    // second.
    timespec tick{0, std::chrono::nanoseconds(kPollInterval).count()};
    // Serves as the pause between polls and as the catch for stop signals: it returns the signal's
    // number at once, or -1 when the interval passes without one.
    const int sig = late ? -1 : ::sigtimedwait(&stops, nullptr, &tick);
    if (late || sig > 0) {
      ccx.stop(SIGKILL);
      // The killed child is waited for, so that it no longer writes into the folder when that is
      // removed.
      ended.end = ccx.wait();
      ended.timed_out = late;
      ended.interrupted_by = late ? 0 : sig;
      return true;
    }
  }
  // Whatever ccx left running in its group goes with it.
  ccx.stop(SIGKILL);
  return true;
}

// Stream formatting drops trailing zeros: 600.0 becomes "600", where std::to_string would give
// "600.000000".
std::string seconds_text(double seconds) {
  std::ostringstream text;
  text << seconds;
  return text.str();
}

}  // namespace

// Tries the entries in order and returns the first executable match, or an empty string when there
// is none or `path` is null.
std::string find_on_path(const std::string& name, const char* path) {
  if (path == nullptr) return {};
  std::string_view rest = path;
  while (true) {
    const std::size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    // An empty entry stands for the current directory, as in a shell: ":/usr/bin" tries ./ccx
    // first and then /usr/bin/ccx.
    std::string candidate = (dir.empty() ? std::string(".") : std::string(dir)) + "/" + name;
    if (executable_file(candidate)) return candidate;
    if (colon == std::string_view::npos) return {};
    rest.remove_prefix(colon + 1);
  }
}

namespace {

// run_ccx with the stop signals held back (`unblocked` is the mask to give ccx).
CcxOutcome run_ccx_held(const std::string& deck, const CcxSettings& settings,
                        const sigset_t& unblocked, int& interrupted_by) {
  CcxOutcome outcome;
  std::string binary = settings.binary;
  // Only an empty setting leads to a search of the PATH; a given binary is taken as a file path,
  // even without a slash.
  if (binary.empty()) {
    binary = find_on_path("ccx", std::getenv("PATH"));
    if (binary.empty()) {
      outcome.status = CcxStatus::MissingBinary;
      outcome.message =
          "ccx not found on the PATH (Debian package calculix-ccx); give it with --ccx-binary";
      return outcome;
    }
  } else if (!executable_file(binary)) {
    outcome.status = CcxStatus::MissingBinary;
    outcome.message =
        binary + ": " +
        (::access(binary.c_str(), F_OK) != 0 ? "no such file" : "not an executable file");
    return outcome;
  }

  Folder folder;
  if (!folder.create(outcome.message)) {
    outcome.status = CcxStatus::NoFolder;
    return outcome;
  }
  // Set before the deck is written, so the folder also stays when a later step fails.
  if (settings.keep) folder.keep();
  const std::filesystem::path inp = folder.path() / (std::string(kJob) + ".inp");
  if (const tool::Outcome written = tool::replace_file(inp.string(), deck); !written) {
    outcome.status = CcxStatus::NoFolder;
    outcome.message = written.message();
    return outcome;
  }

  Ended ended;
  int exec_errno = 0;
  // The order of these tests matters. A failed exec has to be told from an ordinary exit of ccx,
  // and a timeout or an interruption from a crash, since the SIGKILL sent for them would otherwise
  // be reported as ccx killed by signal 9.
  if (!run_in_group(binary, folder.path(), settings.timeout_seconds, unblocked, ended,
                    exec_errno)) {
    outcome.status = CcxStatus::Failed;
    outcome.message = std::string("cannot start ccx: ") + std::strerror(exec_errno);
  } else if (exec_errno != 0) {
    outcome.status = CcxStatus::MissingBinary;
    outcome.message = "cannot run " + binary + ": " + std::strerror(exec_errno);
  } else if (ended.interrupted_by != 0) {
    interrupted_by = ended.interrupted_by;
    outcome.status = CcxStatus::Interrupted;
    outcome.message =
        std::string("stopped by signal ") + std::to_string(interrupted_by) + " while ccx ran";
  } else if (ended.timed_out) {
    outcome.status = CcxStatus::TimedOut;
    outcome.message = "ccx ran longer than " + seconds_text(settings.timeout_seconds) +
                      " s and was stopped (--ccx-timeout)";
  } else if (ended.end.by_signal()) {
    outcome.status = CcxStatus::Failed;
    outcome.message = std::string("ccx was killed by signal ") + std::to_string(ended.end.signal);
  } else if (const tool::Result<std::string> log =
                 tool::read_file((folder.path() / "ccx.log").string(), "ccx's log");
             !log) {
    outcome.status = CcxStatus::Failed;
    outcome.message = log.outcome().message();
  } else {
    if (ended.end.exit_status != 0) {
      const std::string error = error_line(*log);
      outcome.status = gave_up_iterating(*log) ? CcxStatus::NotConverged : CcxStatus::Failed;
      outcome.message =
          std::string(outcome.status == CcxStatus::NotConverged ? "ccx did not converge"
                                                                : "ccx failed") +
          " (exit status " + std::to_string(ended.end.exit_status) + ")" +
          (error.empty() ? "" : ": " + error);
    } else {
      const std::filesystem::path dat = folder.path() / (std::string(kJob) + ".dat");
      // With the error code, a missing file gives false instead of an exception and ends as
      // NoAnswer.
      std::error_code ec;
      const tool::Result<std::string> dat_text =
          std::filesystem::is_regular_file(dat, ec)
              ? tool::read_file(dat.string(), "ccx's .dat file")
              : tool::Result<std::string>(tool::Outcome::failed("ccx wrote no .dat file"));
      if (!dat_text) {
        outcome.status = CcxStatus::NoAnswer;
        outcome.message = dat_text.outcome().message();
      } else {
        std::string why;
        // 1.0 is the step's end time as the deck sets it. If the last block is at 0.45, the run
        // counts as NotConverged although ccx exited with status 0.
        switch (read_dat_answer(*dat_text, settings.axle_node, settings.spring_end_node, 1.0,
                                outcome.answer, why)) {
          case DatProblem::None:
            outcome.status = CcxStatus::Solved;
            break;
          case DatProblem::Missing:
            outcome.status = CcxStatus::NoAnswer;
            outcome.message = why;
            break;
          case DatProblem::StoppedShort:
            outcome.status = CcxStatus::NotConverged;
            outcome.message = "ccx did not converge: " + why;
            break;
        }
      }
    }
  }
  if (outcome.status != CcxStatus::Solved) outcome.answer = DatAnswer{};
  if (settings.keep) outcome.folder = folder.path().string();
  return outcome;
}

}  // namespace

CcxOutcome run_ccx(const std::string& deck, const CcxSettings& settings) {
  // The mask belongs to the calling thread. A stop signal that arrives before ccx starts stays
  // pending and is taken by the first wait; one that arrives after ccx has ended takes effect when
  // the mask is restored.
  const sigset_t stops = stop_signals();
  sigset_t unblocked;
  ::pthread_sigmask(SIG_BLOCK, &stops, &unblocked);
  int interrupted_by = 0;
  CcxOutcome outcome = run_ccx_held(deck, settings, unblocked, interrupted_by);
  // ccx and its folder are gone; a stop signal taken meanwhile now has its effect.
  ::pthread_sigmask(SIG_SETMASK, &unblocked, nullptr);
  // The wait consumed the signal, so it is sent again under the caller's mask. By default this
  // ends the program here; if the caller handles or ignores the signal, the outcome is returned as
  // Interrupted.
  if (interrupted_by != 0) ::raise(interrupted_by);
  return outcome;
}

}  // namespace vimtak::check
