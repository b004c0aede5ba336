// The closing account of a sweep: how many designs took each ending, and the lightest
// design that holds.
//
// A design holds when its search converged in the operational landing case (prpos 1,
// the only case with a strength margin) and its margin ETA is at least 1. The lightest
// is the one of least spring mass GRES; of equally light ones, the first in input
// order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "input/readdata.h"
#include "sweep/design_grid.h"
#include "sweep/design_run.h"

namespace vimtak::sweep {

class SweepSummary {
 public:
  // Design `index`, from the row on file line `line` (any order of indices), its answers
  // as numbers and as written.
  void add(std::uint64_t index, int line, const DesignAnswers& answers, const InputTexts& texts,
           const DesignResult& result);

  std::uint64_t finished() const;
  std::uint64_t count(DesignEnding ending) const {
    return counts_[static_cast<std::size_t>(ending)];
  }

  // Two lines: the counts per ending, then the lightest design that holds or the plain
  // statement that none does.
  std::string text() const;

 private:
  struct Candidate {
    std::uint64_t index = 0;
    int line = 0;
    InputTexts texts;
    DesignResult result;
  };
  static bool holds(const DesignAnswers& answers, const DesignResult& result);

  std::array<std::uint64_t, 4> counts_{};
  std::optional<Candidate> lightest_;
};

}  // namespace vimtak::sweep
