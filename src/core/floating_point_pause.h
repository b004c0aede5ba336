// The floating-point stop paused for a scope: for the double-precision numerics (the
// exact beam, the drop) that a process running the method's stages with the stop on
// (a sweep's worker) calls. The stop is restored as it stood, the flags raised meanwhile
// cleared.
#pragma once

#include <cfenv>

#include "core/run_error.h"

namespace vimtak {

class FloatingPointStopPaused {
 public:
  FloatingPointStopPaused() {
    settle_floating_point();
    enabled_ = fegetexcept();
    fedisableexcept(FE_ALL_EXCEPT);
  }
  ~FloatingPointStopPaused() {
    std::feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(enabled_);
  }
  FloatingPointStopPaused(const FloatingPointStopPaused&) = delete;
  FloatingPointStopPaused& operator=(const FloatingPointStopPaused&) = delete;

 private:
  int enabled_ = 0;
};

}  // namespace vimtak
