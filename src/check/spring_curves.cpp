#include "check/spring_curves.h"

#include "energy/energy.h"
#include "spring/deflection.h"
#include "spring/stresses.h"

namespace vimtak::check {
namespace {

// The program's own judgement of a deflected shape under PYMAX.
CALCSTATE judged(CALCSTATE s) {
  const Real load = s.PYMAX;
  STRESSES(s);
  ENERGY(s);
  s.PYMAX = load;  // ENERGY lowers a load it finds too high; keep the one judged
  MARGINS(s);
  return s;
}

}  // namespace

CurveState method_state_at(const CALCSTATE& model, double load) {
  CALCSTATE s = model;
  s.PYMAX = load;
  if (DEFLECTION(s) == Outcome::FoldOver) return {};
  return {judged(s)};
}

CurveState exact_state_at(const CALCSTATE& model, ExactBeam& beam, double load,
                          BeamSolution* solution) {
  const BeamResult solved = beam.solve(load);
  if (!solved) return {std::nullopt, solved.end()};
  CALCSTATE s = model;
  s.PYMAX = load;
  s.DPY = s.PYMAX / s.KP;
  s.APMAX = solved->work;
  for (int i = 1; i <= s.KT; ++i) {
    const BeamNode& node = solved->nodes[static_cast<std::size_t>(s.KT - i)];
    s.X[i] = node.x;
    s.Y[i] = node.y;
    s.DXM[i] = s.X[i] - s.X0[i];
    s.DYM[i] = s.Y[i] - s.Y0[i];
  }
  if (solution) *solution = *solved;
  return {judged(s)};
}

double balance_of(const CALCSTATE& s) {
  return s.WST.value() / s.WPOS.value() - 1;
}

}  // namespace vimtak::check
