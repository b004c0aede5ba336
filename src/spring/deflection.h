// DEFLECTION: the geometrically non-linear deflection of the spring under PYMAX.
//
// The load is applied in KP equal steps, each solved on the shape the spring has at
// the start of the step: the moments of the load step with the current lever arms,
// the vertical displacement of every point by unit-load integration over the straight
// segments, the vertical move, and a horizontal placement from the root outwards that
// keeps every segment at its initial length. Every trial starts from the undeformed
// shape; nothing of an earlier call carries over.
//
// Reads PYMAX, KP, KZ, KT, E, X0, Y0, DZ, JX. Writes DPY, DPZ, PY, X, Y, MP, M1, TMP,
// TM1, IT1, DY, DAP, APMAX, RZY, JP and, when completed, DYM and DXM. Allocates
// nothing. Every stored value is bit for bit what the formulas give evaluated left to
// right in the order written, each named quantity rounded to 64 bits when assigned.
#pragma once

#include "core/calcstate.h"

namespace vimtak {

enum class Outcome {
  Completed,  // all KP load steps done; X, Y, DXM, DYM hold the deflected shape
  FoldOver,   // a segment could no longer span its end points; RZY < -0.0001
};

Outcome DEFLECTION(CALCSTATE& s);

// Two analyses at once, `a` and `b` (two records of the same points and load steps),
// each record left bit for bit as DEFLECTION leaves it, with its outcome: their load
// steps go side by side, so that the machine works on one while the other waits on a
// result. Nothing stops the run here: when either analysis divides by zero, meets an
// invalid operation or overflows, or when the two cannot go together (other KT or KP, a
// segment of zero length or stiffness), it returns false, and the records are to be
// deflected again one by one with DEFLECTION, which stops where such a failure occurs.
bool deflect_two(CALCSTATE& a, CALCSTATE& b, Outcome& a_outcome, Outcome& b_outcome);

// Whether a segment whose span value is `RZY` (cm2) stands vertical: RZY is 0 or
// within 0.0001 of it, the bound held at extended precision (slightly below the
// 64-bit number nearest to 0.0001, which therefore lies outside).
inline bool stands_vertical(long double RZY) {
  return RZY == 0 || (RZY < 0 ? -RZY : RZY) <= 0.0001L;
}

}  // namespace vimtak
