// The energy balance solved: the wheel load at which the two legs absorb exactly the
// normative energy, found by Boost.Math's TOMS 748 root-finder on the method's own
// energy formulas rather than by the search's 1 % steps.
//
// The balance R(P) = WST / WPOS - 1 is -1 at no load and grows with the load. The
// root is bracketed around a guess, stepping by factors of 1.25 up while R stays
// negative or down while it does not (at most 80 steps); when the curve ends inside
// the bracket (the method's spring folds over), the end of the curve is found by
// bisection and the balance has no solution if R is still negative just before it.
// The exact solver's reach ends the exact curve as a fold-over ends the method's (the
// balance then has no solution if R is negative up to the reach); when the solver
// gives no shape for another reason (its work spent, no convergence), the balance
// stops at that load without a solution.
// The root is refined until the bracket is within 2^-50 of the load; R is then below
// 1e-12 for a smooth curve.
#pragma once

#include <functional>
#include <optional>

#include "check/exact_beam.h"
#include "check/spring_curves.h"
#include "core/calcstate.h"

namespace vimtak::check {

// A spring curve: the judged state at a load (spring_curves.h), or why there is none.
using SpringCurve = std::function<CurveState(double load)>;

enum class BalanceEnd {
  Solved,
  FoldsOverFirst,  // the curve ends (fold-over) before the legs absorb the norm
  NoBracket,       // R stays negative up to the largest load tried
  Failed,          // the curve gave a non-finite balance
  Unsolved,        // the exact solver gave no shape at a load the balance needed
};

struct BalanceSolution {
  BalanceEnd end = BalanceEnd::Failed;
  double load = 0;                   // Solved: the design load, kg
  std::optional<CALCSTATE> state;    // Solved: the judged state there (cm)
  double curve_end = 0;              // FoldsOverFirst: the largest load the curve carries, kg
  BeamEnd solver = BeamEnd::Solved;  // Unsolved: why the exact solver gave no shape
  // Unsolved: the load it gave none at, kg (beyond its reach: the smallest such load
  // tried, within 2^-60 of the bracket of the reach)
  double unsolved_load = 0;
};

BalanceSolution solve_balance(const SpringCurve& curve, double guess);

}  // namespace vimtak::check
