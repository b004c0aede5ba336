// The design's state at any wheel load, on either spring curve.
//
// Both start from a record after the program's own set-up and GEOMETRY (the model,
// in cm) and leave a record as a trial of the method leaves it: the deflected points
// X, Y, DXM, DYM, the spring work APMAX, then the program's own STRESSES, ENERGY (the
// tyre, the normative energy, the legs' work, the load factor) and MARGINS on that
// shape. On the method's curve the shape is the method's own DEFLECTION; on the exact
// curve it is the exact beam's, with the spring work its integral of load over the
// axle's rise. Lengths stay in cm, DPP in m; PYMAX is the load given (ENERGY's
// lowering undone).
#pragma once

#include <optional>

#include "check/exact_beam.h"
#include "core/calcstate.h"

namespace vimtak::check {

// The judged state at a load, or why a curve gives none: the method's spring folds
// over (`state` empty, `solver` Solved), or the exact solver gives no shape (`solver`
// says why).
struct CurveState {
  std::optional<CALCSTATE> state;
  BeamEnd solver = BeamEnd::Solved;
};

// Empty when the method's spring folds over under `load`.
CurveState method_state_at(const CALCSTATE& model, double load);

// Empty when the exact beam finds no shape (see ExactBeam::solve). `solution`, when
// given, receives the beam's solution.
CurveState exact_state_at(const CALCSTATE& model, ExactBeam& beam, double load,
                          BeamSolution* solution = nullptr);

// The energy balance of a state: the legs' work over the normative energy, less 1
// (the method's R, in double).
double balance_of(const CALCSTATE& s);

}  // namespace vimtak::check
