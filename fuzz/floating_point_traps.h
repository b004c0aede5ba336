// Floating-point traps for the span of one call in a fuzz target.
//
// While a FloatingPointTraps lives, division by zero, invalid operations and overflow
// raise SIGFPE at the operation, as they stop the program in a run; libFuzzer's
// deadly-signal handler then saves the input as a crash. The program's own handler
// (enable_floating_point_stop) is not used here: it ends the process with the run's
// exit code at once, before libFuzzer could save anything. The traps are turned off
// again between inputs, so libFuzzer's own arithmetic is left alone.
#pragma once

#include <cfenv>

#include "core/run_error.h"

namespace vimtak {

class FloatingPointTraps {
 public:
  static constexpr int kTrapped = kStoppingExceptions;

  FloatingPointTraps() {
    std::feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(kTrapped);
  }
  // A pending x87 exception is delivered before the traps go off.
  ~FloatingPointTraps() {
    settle_floating_point();
    fedisableexcept(kTrapped);
  }
  FloatingPointTraps(const FloatingPointTraps&) = delete;
  FloatingPointTraps& operator=(const FloatingPointTraps&) = delete;
};

}  // namespace vimtak
