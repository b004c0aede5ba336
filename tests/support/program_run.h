// Running the real program as a user would: in a fresh temporary working directory,
// with given bytes on standard input, capturing standard output, the report file and
// the exit status.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vimtak::testing {

struct RunOptions {
  // Called with the working directory before the program starts (make a report file
  // read-only, plant a link, ...).
  std::function<void(const std::string& work_dir)> prepare;
  // Command words put in front of the program (for example to drop privileges); the
  // program and its arguments follow them as separate words. With a wrapper, the
  // program is first copied into the run's own folder, which any user may enter, so
  // that another user can run it wherever the build lies.
  std::vector<std::string> wrapper;
  // Standard input, output or error is closed instead of fed or captured when set.
  bool close_stdin = false;
  bool close_stdout = false;
  bool close_stderr = false;
  // A file-size limit in bytes (as `ulimit -f` sets it) for the program, with SIGXFSZ
  // at its default disposition. Standard output reaches the test through a pipe, so
  // the limit does not apply to it.
  std::optional<long> file_size_limit;
  // Called with the working directory after the run, once the report has been read
  // (undo what `prepare` did outside the directory).
  std::function<void(const std::string& work_dir)> cleanup;
  double timeout_seconds = 20;
  std::string program = VIMTAK_BINARY;
  std::vector<std::string> arguments;
};

struct ProgramRun {
  std::string console;                // bytes written on standard output
  std::string errors;                 // bytes written on standard error
  std::optional<std::string> report;  // vimtak.out after the run, if it exists
  int status = -1;                    // exit status; -1 when killed or timed out
  bool timed_out = false;
  double seconds = 0;
  long max_rss_kb = 0;  // peak resident memory of the program
};

ProgramRun run_vimtak(std::string_view input, const RunOptions& options = {});

// The answers of a dialog as input lines, each ended by LF.
std::string answer_lines(const std::vector<std::string>& answers);

}  // namespace vimtak::testing
