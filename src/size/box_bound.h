// A bound on the designs of a box of the grid: none of them holds when the box's
// strongest design, deflected under the lowest load any of them can be designed for,
// already misses a requirement.
//
// The method designs a spring for the first of the same trial loads (4 x GS, lowered
// by 1 % each trial) at which the legs absorb no more than the norm allows. What the
// bound takes from the method, and README measures:
//   1. A spring that is nowhere weaker absorbs less energy under the same load, so it
//      is designed for the same trial load or an earlier, higher one: every design of
//      the box is designed for at least the load of its lightest design (the lowest
//      trial load, trial 150, when that one's search does not converge).
//   2. Under a given load, a spring that is nowhere weaker is stressed and deflected
//      no more, and folds over only when the weaker one does too; under a higher load,
//      a spring is stressed and deflected more.
// So each design of the box is stressed at least as much and its axle rises at least as
// far as the strongest design under that load: its margin, its room against the
// ultimate strength and its room against the axle's rise are at most the strongest
// design's there. Were that spring to fold over under the load, no design of the box
// could carry its design load. The screen is not bounded: a box is never dropped for it.
//
// The reserve drop (`--drop`) is bounded the same way, from its energy balance: the
// spring and the tyre in series absorb the drop's energy 1/2 m v^2 (the lift equals the
// weight, so the weight does no work) when the ground force reaches the balance's.
//   3. A spring that is nowhere weaker absorbs no more energy up to the same force, and
//      the tyre is every design's own, so its drop reaches at least the balance force
//      of the box's lightest design; and the largest stress grows with the force.
//   4. Under a given force, the spring that is nowhere weaker is stressed no more on the
//      exact beam's curve, which the drop runs on (rule 2 on the other curve).
// So each design of the box is stressed in the drop at least as much as the box's
// strongest design on the exact curve under the lightest design's balance force. That
// force is known once the lightest design's drop was simulated, which is done only when
// it meets the method's requirements (a design that does not needs no drop to be
// judged); a box whose lightest design was not dropped is bounded without the drop. The
// drop's largest stress is that of the balance force but for the integrator's tolerance
// (1e-12) and the table's (1e-8), both far inside the allowance.
//
// The second rule holds but for the lever arms: the moments are taken on the deflected
// shape, and a softer spring's arms under one load are not a stiffer one's. A stiffer
// neighbour was found stressed up to 1.7 % more (README measures it on whole grids),
// so a box is dropped only when the room falls short by more than kBoundAllowance.
#pragma once

#include <optional>

#include "size/design_evaluation.h"
#include "size/lightest_design.h"

namespace vimtak::size {

// What a design may have in room beyond the box's strongest design under the same load.
inline constexpr double kBoundAllowance = 0.02;

struct Bound {
  bool excludes = false;                       // no design of the box holds
  Constraint constraint = Constraint::Search;  // one that none of them meets
  double room = 0;  // the most room any design of the box has for it (0: folds over)
};

// `strongest`: the box's strongest design; `load`: a load no design of the box is
// designed for less than (the design load of its lightest design when that one's
// search converges; else the lowest trial load); `drop_load`: with the drop required,
// a ground force (kg) that no design's reserve drop stays below (the energy balance of
// the lightest design's drop), when known.
Bound bound_of_box(const SizingProblem& problem, const GridDesign& strongest, double load,
                   std::optional<double> drop_load = std::nullopt);

// The load of the search's last trial for this aircraft (kg): the lowest load any
// design is tried at.
double lowest_trial_load(const SizingProblem& problem);

}  // namespace vimtak::size
