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
// The second rule holds but for the lever arms: the moments are taken on the deflected
// shape, and a softer spring's arms under one load are not a stiffer one's. A stiffer
// neighbour was found stressed up to 1.7 % more (README measures it on whole grids),
// so a box is dropped only when the room falls short by more than kBoundAllowance.
#pragma once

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
// search converges; else the lowest trial load).
Bound bound_of_box(const SizingProblem& problem, const GridDesign& strongest, double load);

// The load of the search's last trial for this aircraft (kg): the lowest load any
// design is tried at.
double lowest_trial_load(const SizingProblem& problem);

}  // namespace vimtak::size
