// The closing account of a sweep: how many designs took each ending, and for each
// aircraft of the file the lightest design that holds.
//
// An aircraft is the landing case, the weight, the wing area and the tyre pressure
// (prpos gs skr po) with its spring material (parmat, and e, sb and gam where the
// design file gives them), told apart by their values: "600" and "600.0" are one
// aircraft. The aircraft are listed in the order of their first design. A design holds
// when its search converged in the operational landing case (prpos 1, the only case
// with a strength margin) and its margin ETA is at least 1. The lightest is the one of
// least spring mass GRES; of equally light ones, the first in input order.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "sweep/design_grid.h"
#include "sweep/design_run.h"

namespace vimtak::sweep {

class SweepSummary {
 public:
  // Design `index`, from the row on file line `line` (any order of indices), its inputs
  // as numbers and as written.
  void add(std::uint64_t index, int line, const SweepDesign& design, const InputTexts& texts,
           const DesignResult& result);

  std::uint64_t finished() const;
  std::uint64_t count(DesignEnding ending) const {
    return counts_[static_cast<std::size_t>(ending)];
  }

  // The counts per ending on a line, then a line for each aircraft: its lightest design
  // that holds, or the plain statement that none does.
  std::string text() const;

 private:
  struct Candidate {
    std::uint64_t index = 0;
    int line = 0;
    InputTexts texts;
    DesignResult result;
  };
  struct Aircraft {
    std::uint64_t first = 0;  // its design of least index
    InputTexts texts;         // that design's inputs as written
    bool operational = false;
    std::optional<Candidate> lightest;
  };
  // prpos, gs, skr, po, parmat, e, sb, gam.
  using AircraftKey = std::tuple<int, double, double, double, int, std::optional<double>,
                                 std::optional<double>, std::optional<double>>;
  static bool holds(const DesignAnswers& answers, const DesignResult& result);
  static std::string aircraft_line(const Aircraft& aircraft);

  std::array<std::uint64_t, 4> counts_{};
  std::map<AircraftKey, Aircraft> aircraft_;
};

}  // namespace vimtak::sweep
