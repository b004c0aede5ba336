// Running the real vimtak-sweep as a user would: in a fresh temporary directory that
// holds the given files, capturing standard output, standard error (a file, or a
// terminal on request), the exit status and every file the directory holds afterwards.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vimtak::sweep::testing {

struct SweepInvocation {
  std::map<std::string, std::string> files;  // name -> content, written before the run
  std::vector<std::string> directories;      // made before the run
  std::vector<std::string> arguments;
  bool stderr_on_terminal = false;     // a pseudo-terminal instead of a file
  double interrupt_after_seconds = 0;  // > 0: SIGINT to the program after that long
  double timeout_seconds = 120;
};

struct SweepOutcome {
  int status = -1;  // exit status; -1 when killed or timed out
  std::string out;
  std::string err;
  std::map<std::string, std::string> files;  // the plain files of the directory afterwards
};

SweepOutcome run_sweep_binary(const SweepInvocation& invocation);

// The rows of a result file without their line ends, the header first.
std::vector<std::string> lines_of(const std::string& text);
// The cells of one CSV row.
std::vector<std::string> cells_of(const std::string& row);

}  // namespace vimtak::sweep::testing
