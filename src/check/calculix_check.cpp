/*
 * Builds the deck for one load, runs ccx on it and, only when the run is solved, hands back the
 * axle's and spring end's displacements, vertical before horizontal.
 */
#include "check/calculix_check.h"

#include "check/calculix_deck.h"

namespace vimtak::check {

CalculixRun solve_with_calculix(const CALCSTATE& model, double load, CcxSettings settings) {
  // These numbers assume the default mesh, which the deck below also uses.
  settings.axle_node = deck_point_node(1);
  settings.spring_end_node = deck_point_node(2);
  CalculixRun run;
  run.outcome = run_ccx(calculix_deck(model, load), settings);
  if (run.outcome.status == CcxStatus::Solved) {
    const DatAnswer& a = run.outcome.answer;
    run.answer = CalculixAnswer{load,      kDeckElementsPerSegment, a.axle.vy,
                                a.axle.vx, a.spring_end.vy,         a.spring_end.vx};
  }
  return run;
}

}  // namespace vimtak::check
