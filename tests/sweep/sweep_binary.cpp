/*
 * Runs the sweep program in a forked child and gathers what it leaves behind: exit status, both
 * output streams and the plain files of its working directory. The parent lays out a temporary
 * directory, opens a pseudo-terminal or a pre-filled pipe if asked, then forks; the child
 * redirects its streams, applies limits and user, and replaces itself with the program. Meanwhile
 * the parent polls for the end, reads the terminal or pipe, and sends the interrupt, kill or
 * timeout when due. Output files are read after the child has ended. Small helpers then cut texts
 * into lines, rows and cells.
 */
#include "sweep_binary.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "support/temp_dir.h"

namespace vimtak::sweep::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A path that cannot be opened gives an empty string, not an error, so a caller that must tell the
// two apart has to check for the file itself.
std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The controlling side of a pseudo-terminal and the name of its other side; or a pipe
// that stands in for standard error, filled with `filler` bytes before the run.
struct Terminal {
  int master = -1;
  std::string slave_name;
  int pipe_write = -1;
  std::size_t filler = 0;
};

// The write end is made non-blocking while it is filled, so the loops end when the pipe takes no
// more. Blocks of 512 bytes go first, then single bytes close the remaining gap. Afterwards the
// write end blocks again, which holds up the program's first write, and the read end is
// non-blocking so that drain cannot hang.
Terminal open_full_pipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  Terminal t;
  t.master = ends[0];
  t.pipe_write = ends[1];
  ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
  const char block[512] = {};
  for (ssize_t n; (n = ::write(ends[1], block, sizeof block)) > 0;) t.filler += n;
  for (ssize_t n; (n = ::write(ends[1], block, 1)) > 0;) t.filler += n;
  ::fcntl(ends[1], F_SETFL, 0);
  ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
  return t;
}

Terminal open_terminal() {
  Terminal t;
  t.master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (t.master < 0 || ::grantpt(t.master) != 0 || ::unlockpt(t.master) != 0)
    throw std::runtime_error("no pseudo-terminal");
  // ptsname returns a pointer into static storage; the string keeps its own copy for the child to
  // open by name.
  t.slave_name = ::ptsname(t.master);
  return t;
}

// Signals to a negative process id reach a whole group. The child needs a group of its own then,
// or the test program would be hit as well.
bool own_group(const SweepInvocation& invocation) {
  return invocation.kill_after_seconds > 0 || invocation.interrupt_process_group;
}

// Runs in the forked child and ends in execvp or _exit, so the copied test program does not go on
// or flush its buffers a second time. Statuses 125, 126 and 127 mark a failed limit or user
// change, a failed chdir and a failed exec.
[[noreturn]] void exec_sweep(const SweepInvocation& invocation, std::string program,
                             const fs::path& work, const fs::path& out, const fs::path& err,
                             const Terminal& terminal) {
  if (::chdir(work.c_str()) != 0) ::_exit(126);
  if (own_group(invocation)) ::setpgid(0, 0);
  const int in = ::open("/dev/null", O_RDONLY);
  ::dup2(in, STDIN_FILENO);
  const int out_fd =
      ::open(invocation.standard_output.empty() ? out.c_str() : invocation.standard_output.c_str(),
             O_WRONLY | O_CREAT | O_TRUNC, 0666);
  ::dup2(out_fd, STDOUT_FILENO);
  const int err_fd = invocation.stderr_on_full_pipe ? terminal.pipe_write
                     : invocation.stderr_on_terminal
                         ? ::open(terminal.slave_name.c_str(), O_RDWR | O_NOCTTY)
                         : ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  ::dup2(err_fd, STDERR_FILENO);
  if (invocation.file_size_limit) {
    ::signal(SIGXFSZ, SIG_DFL);
    const auto bytes = static_cast<rlim_t>(*invocation.file_size_limit);
    const rlimit limit{bytes, bytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
  }
  // The order matters: once the user id is dropped, the process may no longer change its groups.
  // The output files are opened before this, with the rights the tests have.
  if (invocation.unprivileged && ::geteuid() == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(125);
  }
  std::vector<std::string> words = invocation.wrapper;
  words.push_back(std::move(program));
  words.insert(words.end(), invocation.arguments.begin(), invocation.arguments.end());
  // argv points into the strings of words, which must not be changed from here on.
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // The program starts with the standard streams alone, as a shell starts it.
  ::close_range(3, ~0U, 0);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

// Reads what the terminal has for us, waiting at most `ms`.
void drain(const Terminal& terminal, std::string& into, int ms) {
  // With no terminal or pipe to read, the wait itself is still needed: it paces the polling loop
  // in wait_for.
  if (terminal.master < 0) {
    ::usleep(static_cast<useconds_t>(ms) * 1000);
    return;
  }
  pollfd p{terminal.master, POLLIN, 0};
  while (::poll(&p, 1, ms) > 0 && (p.revents & (POLLIN | POLLHUP)) != 0) {
    char block[4096];
    const ssize_t n = ::read(terminal.master, block, sizeof block);
    if (n <= 0) return;
    into.append(block, static_cast<std::size_t>(n));
    // The first poll may wait; once data has come, the rest is taken without waiting for more.
    ms = 0;
  }
}

// Returns the exit status, or -1 if the program ended by a signal or had to be killed. Each turn
// first asks whether the child has ended, then sends what is due, then reads or sleeps briefly.
int wait_for(pid_t child, const SweepInvocation& invocation, const fs::path& work,
             const Terminal& terminal, std::string& terminal_text) {
  const auto start = Clock::now();
  bool interrupted = false;
  bool meddling = false;
  for (;;) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) {
      drain(terminal, terminal_text, terminal.pipe_write >= 0 ? 1000 : 0);
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (invocation.interrupt_after_seconds > 0 && !interrupted &&
        seconds >= invocation.interrupt_after_seconds) {
      if (invocation.before_interrupt) invocation.before_interrupt(work.string());
      if (invocation.meddle)
        meddling = true;
      else
        ::kill(invocation.interrupt_process_group ? -child : child, invocation.interrupt_signal);
      // Set for the meddling case too, so the interrupt comes due once per run.
      interrupted = true;
    }
    if (invocation.kill_after_seconds > 0 && seconds >= invocation.kill_after_seconds) {
      ::kill(-child, SIGKILL);
      ::waitpid(child, &status, 0);
      // The workers, now children of init, are gone once their group is empty.
      for (int waited = 0; ::kill(-child, 0) == 0 && waited < 5000; ++waited) ::usleep(1000);
      return -1;
    }
    if (seconds > invocation.timeout_seconds) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return -1;
    }
    if (meddling) {
      meddling = invocation.meddle(child);
      ::usleep(1000);
      continue;
    }
    // Until the interrupt is sent the full pipe is left unread, which keeps the program blocked in
    // its write.
    if (invocation.stderr_on_full_pipe && !interrupted)
      ::usleep(5000);
    else
      drain(terminal, terminal_text, 5);
  }
}

// The text without its lines that are a log's progress lines.
std::string without_progress_lines(const std::string& text) {
  static const std::regex kProgressLine(
      R"([0-9]+ / [0-9]+ designs(, [0-9.]+ per second, .+ left)?)");
  std::string kept;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(start, end - start);
    // A last line without its line end is kept even if it looks like progress, because it may be
    // cut off.
    const bool ended = line.back() == '\n';
    if (!ended || !std::regex_match(line.substr(0, line.size() - 1), kProgressLine)) kept += line;
    start = end;
  }
  return kept;
}

}  // namespace

SweepOutcome run_sweep_binary(const SweepInvocation& invocation) {
  vimtak::testing::TempDir temp("vimtak-sweep-test");
  const fs::path work = temp.path() / "work";
  fs::create_directory(work);
  for (const auto& [name, content] : invocation.files)
    std::ofstream(work / name, std::ios::binary) << content;
  for (const std::string& name : invocation.directories) fs::create_directory(work / name);
  const fs::path out = temp.path() / "stdout";
  const fs::path err = temp.path() / "stderr";
  Terminal terminal = invocation.stderr_on_full_pipe  ? open_full_pipe()
                      : invocation.stderr_on_terminal ? open_terminal()
                                                      : Terminal{};
  std::string program = VIMTAK_SWEEP_BINARY;
  if (invocation.unprivileged) {
    const fs::path bin = temp.path() / "bin";
    fs::create_directory(bin);
    fs::copy_file(program, bin / "vimtak-sweep");
    program = (bin / "vimtak-sweep").string();
    // The unprivileged user must be able to enter these folders. The prepare hook runs later and
    // can take rights away again.
    for (const fs::path& folder : {temp.path(), bin, work}) fs::permissions(folder, fs::perms::all);
  }
  if (invocation.prepare) invocation.prepare(work.string());

  const pid_t child = ::fork();
  if (child == 0) exec_sweep(invocation, program, work, out, err, terminal);
  // Parent and child both set the group, so it exists whichever of them runs first.
  if (own_group(invocation)) ::setpgid(child, child);
  // The parent's copy of the write end has to go, or the reader would not see the end of the pipe
  // when the program exits. The 0 stored next is a flag for wait_for, not a descriptor to use.
  if (terminal.pipe_write >= 0) ::close(terminal.pipe_write);
  terminal.pipe_write = terminal.pipe_write >= 0 ? 0 : -1;  // a pipe, for the reader
  SweepOutcome outcome;
  std::string terminal_text;
  outcome.status = wait_for(child, invocation, work, terminal, terminal_text);
  if (terminal.master >= 0) ::close(terminal.master);
  outcome.out = file_text(out);
  // The filler bytes come out of the pipe ahead of the log and are cut off; min keeps substr in
  // range if fewer were read.
  if (invocation.stderr_on_full_pipe)
    outcome.log = terminal_text.substr(std::min(terminal.filler, terminal_text.size()));
  else
    outcome.log = invocation.stderr_on_terminal ? terminal_text : file_text(err);
  outcome.err = invocation.stderr_on_terminal ? outcome.log : without_progress_lines(outcome.log);
  for (const auto& entry : fs::directory_iterator(work)) {
    if (entry.is_regular_file())
      outcome.files[entry.path().filename().string()] = file_text(entry.path());
  }
  return outcome;
}

std::string file_of_1_1_0(const std::string& name) {
  const fs::path path = fs::path(VIMTAK_SWEEP_FILES_1_1_0) / name;
  EXPECT_TRUE(fs::is_regular_file(path)) << name;
  return file_text(path);
}

// Reads the list Linux keeps for the main thread of the process. A process that is gone gives an
// empty list.
std::vector<int> children_of(int program) {
  std::ifstream list("/proc/" + std::to_string(program) + "/task/" + std::to_string(program) +
                     "/children");
  std::vector<int> children;
  for (int pid = 0; list >> pid;) children.push_back(pid);
  return children;
}

// "a\nb" and "a\nb\n" both give two lines, an empty text gives none, and blank lines in between
// are kept.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::vector<std::string> rows_of(const std::string& results) {
  std::vector<std::string> lines = lines_of(results);
  if (lines.empty() || !(lines[0].starts_with("design,") || lines[0].starts_with("design;"))) {
    ADD_FAILURE() << "a result file starts with its header: " << results.substr(0, 80);
    return lines;
  }
  lines.erase(lines.begin());
  return lines;
}

// Splits at commas without regard to quotes. A row with n commas gives n + 1 cells, so empty cells
// at the end are counted.
std::vector<std::string> cells_of(const std::string& row) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (std::size_t comma; (comma = row.find(',', start)) != std::string::npos; start = comma + 1)
    cells.push_back(row.substr(start, comma - start));
  cells.push_back(row.substr(start));
  return cells;
}

}  // namespace vimtak::sweep::testing
