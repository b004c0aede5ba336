// The exit statuses of the tools, one table for all of them.
//
//   0    done
//   1    the system failed: a file that cannot be read or written, a failed write to
//        standard output, a design that stops vimtak with a run-time error
//   2    bad input: a wrong command line, a bad answer, a file refused; nothing written
//   3    an outside solver (CalculiX) gave no answer; nothing written
//   128 + N   ended by the stop signal N (130 Ctrl-C, 143 SIGTERM, 129 SIGHUP), after
//        removing the tool's temporary files
#pragma once

#include "tool/outcome.h"

namespace vimtak::tool {

enum class ExitStatus : int {
  Done = 0,
  Failed = 1,
  BadInput = 2,
  NoAnswer = 3,
};

inline constexpr int kSignalStatusBase = 128;

// The status of a process ended by `signal`, as the shell shows it.
constexpr int signal_status(int signal) {
  return kSignalStatusBase + signal;
}

constexpr int status(ExitStatus status) {
  return static_cast<int>(status);
}

// The status that ends a tool after `outcome` (Done for success).
int status_of(const Outcome& outcome);

}  // namespace vimtak::tool
