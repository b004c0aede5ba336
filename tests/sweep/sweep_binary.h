// Running the real vimtak-sweep as a user would: in a fresh temporary directory that
// holds the given files, capturing standard output, standard error (a file, or a
// terminal on request), the exit status and every file the directory holds afterwards.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vimtak::sweep::testing {

struct SweepInvocation {
  std::map<std::string, std::string> files;  // name -> content, written before the run
  std::vector<std::string> directories;      // made before the run
  std::vector<std::string> arguments;
  bool stderr_on_terminal = false;  // a pseudo-terminal instead of a file
  // Standard error is a pipe filled to the brim, whose reader begins to read only once
  // the interrupt has been sent: a log reader that fell behind. The program's first
  // write to it blocks until then.
  bool stderr_on_full_pipe = false;
  // Standard output goes to this file (such as /dev/full) instead of being captured.
  std::string standard_output{};
  double interrupt_after_seconds = 0;  // > 0: SIGINT to the program after that long
  int interrupt_signal = 2;            // the signal of the interrupt: SIGINT, SIGTERM, SIGHUP
  // The program runs in a process group of its own and the interrupt goes to the whole
  // group, as a terminal sends Ctrl-C and a hang-up, and a batch scheduler its cancel.
  bool interrupt_process_group = false;
  // Command words put in front of the program, found on the PATH: `nohup` starts it
  // with SIGHUP ignored, as a user's nohup does.
  std::vector<std::string> wrapper{};
  // In place of the interrupt: called with the program's process id when the interrupt
  // is due, and again every millisecond while it returns true and the program runs.
  std::function<bool(int program)> meddle{};
  // > 0: SIGKILL after that long to the program and its workers (its process group, as
  // a batch scheduler ends a job).
  double kill_after_seconds = 0;
  double timeout_seconds = VIMTAK_RUN_TIMEOUT_SECONDS;
  // A file-size limit in bytes (ulimit -f) for the program, SIGXFSZ at its default.
  std::optional<long> file_size_limit{};
  // Runs a copy of the program as the unprivileged user 65534 (when the tests run as
  // root), in a working directory that user may enter.
  bool unprivileged = false;
  // Called with the working directory once its files are there, before the run.
  std::function<void(const std::string& work_dir)> prepare{};
  // Called with the working directory just before the interrupt is sent.
  std::function<void(const std::string& work_dir)> before_interrupt{};
};

struct SweepOutcome {
  int status = -1;  // exit status; -1 when killed or timed out
  std::string out;
  // Standard error without the progress lines of a log (standard error not a terminal):
  // one comes every ten seconds of the run, so how many a run writes is a matter of
  // the machine's speed and load, not of what a test looks at.
  std::string err;
  std::string log;                           // standard error as written, every line
  std::map<std::string, std::string> files;  // the plain files of the directory afterwards
};

SweepOutcome run_sweep_binary(const SweepInvocation& invocation);

// The process ids of the children of `program` (its workers).
std::vector<int> children_of(int program);

// The lines of a text without their line ends.
std::vector<std::string> lines_of(const std::string& text);
// The rows of a result file: its lines after the header, which is its first line.
std::vector<std::string> rows_of(const std::string& results);
// A file that vimtak-sweep 1.1.0 wrote (tests/sweep/files_1.1.0): its first line names
// the grid, a run cut short ends with "# cut short: ...".
std::string file_of_1_1_0(const std::string& name);

// The cells of one CSV row.
std::vector<std::string> cells_of(const std::string& row);

}  // namespace vimtak::sweep::testing
