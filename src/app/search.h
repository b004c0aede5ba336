// The design-load search and the conversions of its results to millimetres.
//
// The search tries the trial load PYMAX (first 4 x GS), deflects the spring, takes
// its stresses and judges the load by the energy balance; a load that is too high is
// lowered by one hundredth and tried again, for at most 150 trials counted in KS.
#pragma once

#include "core/calcstate.h"
#include "energy/energy.h"

namespace vimtak {

enum class Ending {
  Converged,     // a load was accepted; KS is its trial, 1 to 150
  NotConverged,  // the 150th trial was rejected too; KS = 151
  FoldOver,      // the spring folded over in trial KS
};

Ending search_design_load(CALCSTATE& s);

// The design results for the output: displacements cm -> mm, DPP m -> mm, the spring
// dimensions cm -> mm.
void convert_results_to_mm(CALCSTATE& s);
// The point table for the report: coordinates and displacements cm -> mm.
void convert_points_to_mm(CALCSTATE& s);

// What an ending leaves for the output once the search is over. Converged: the
// margins, the results in mm, then `show_results(s)` (where the console summary
// belongs), then the points in mm. Not converged: the results and the points in mm,
// as the report's labels say; the margins stay 0. Fold-over: nothing.
template <typename ShowResults>
void finish_ending(CALCSTATE& s, Ending ending, ShowResults&& show_results) {
  switch (ending) {
    case Ending::Converged:
      MARGINS(s);
      convert_results_to_mm(s);
      show_results(static_cast<const CALCSTATE&>(s));
      convert_points_to_mm(s);
      break;
    case Ending::NotConverged:
      convert_results_to_mm(s);
      convert_points_to_mm(s);
      break;
    case Ending::FoldOver:
      break;
  }
}

}  // namespace vimtak
