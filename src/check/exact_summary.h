// The exact columns of a design for the sweep: the exact beam at the method's load,
// the exact design load and its margin, and the screen's verdicts, as plain data.
//
// exact_summary runs the rest of the check (check_method_run) with the
// floating-point stop paused: the exact beam's numerics are ordinary double
// arithmetic whose root-finders may try loads where a formula has no value, and
// such a trial must not end the process. The stop is restored as it was.
#pragma once

#include "check/check_design.h"

namespace vimtak::check {

struct ExactSummary {
  bool computed = false;       // a converged design was checked, every section above 0
  bool shaped = false;         // the exact beam carries the method's load
  double dely = 0;             // the exact axle's rise at the method's load, mm
  double dely_difference = 0;  // (exact - method) / method, per cent
  // Both displacements lie above the exact beam's stated accuracy: the difference is
  // not solver noise.
  bool dely_differs = false;
  bool balanced = false;  // the exact balance has a solution
  double pymax = 0;       // the exact design load, kg
  double eta = 0;         // its strength margin
  bool velocity_met = false, ground_reaction_met = false, inertia_met = false, reserve_met = false;
};

ExactSummary exact_summary(const MethodRun& run);

}  // namespace vimtak::check
