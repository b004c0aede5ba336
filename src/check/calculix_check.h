// CalculiX beside the method and the exact beam: the design's deck solved by ccx at
// the method's load, its answer in the units of the report.
#pragma once

#include <optional>

#include "check/ccx_run.h"
#include "core/calcstate.h"

namespace vimtak::check {

struct CalculixAnswer {
  double load = 0;  // the wheel load solved, kg
  int elements_per_segment = 0;
  // The axle's and the spring end's displacements, mm, as the report's DELY, DELX,
  // DELYR, DELXR: vertical upwards, horizontal outwards from the root.
  double dely = 0, delx = 0, delyr = 0, delxr = 0;
};

struct CalculixRun {
  std::optional<CalculixAnswer> answer;  // when ccx solved the deck
  CcxOutcome outcome;                    // how the run ended
};

// The deck of `model` (a record after the set-up and GEOMETRY) under `load` (kg),
// solved by ccx with `settings` (its node numbers are set here).
CalculixRun solve_with_calculix(const CALCSTATE& model, double load, CcxSettings settings);

}  // namespace vimtak::check
