#include "app/search.h"

#include <optional>

#include "core/run_error.h"
#include "energy/energy.h"
#include "spring/deflection.h"
#include "spring/deflection_record.h"
#include "spring/stresses.h"

namespace vimtak {

namespace {

// Judges trial KS once it is deflected: the ending, or nothing when the next trial is
// to follow (KS counted on, PYMAX lowered).
std::optional<Ending> judge(CALCSTATE& s, Outcome deflection) {
  if (deflection == Outcome::FoldOver) return Ending::FoldOver;
  STRESSES(s);
  const bool load_too_high = ENERGY(s);
  if (!load_too_high) return Ending::Converged;
  s.KS = static_cast<std::int16_t>(s.KS + 1);
  if (s.KS > kTrialLimit) return Ending::NotConverged;
  return std::nullopt;
}

}  // namespace

// The next trial's load is known before the current one is judged (the current load
// less its load step), so the two are deflected together; the next one is judged when
// the current one is rejected, and otherwise dropped.
Ending search_design_load(CALCSTATE& s) {
  s.KS = 1;
  // The next trial's record: what DEFLECTION reads stays the same through the search,
  // but for the load.
  CALCSTATE next = s;
  for (;;) {
    Outcome outcome = Outcome::Completed;
    Outcome next_outcome = Outcome::Completed;
    bool next_deflected = false;
    if (s.KS < kTrialLimit) {
      next.PYMAX = s.PYMAX;
      set_load_step(next);
      lower_trial_load(next);
      next_deflected = deflect_two(s, next, outcome, next_outcome);
    }
    if (!next_deflected) outcome = DEFLECTION(s);
    if (const std::optional<Ending> ending = judge(s, outcome)) return *ending;
    if (next_deflected) {
      take_deflection(s, next, next_outcome);
      if (const std::optional<Ending> ending = judge(s, next_outcome)) return *ending;
    }
  }
}

void convert_results_to_mm(CALCSTATE& s) {
  s.DELYR = s.DELYR * 10.0L;
  s.DELXR = s.DELXR * 10.0L;
  s.DELY = s.DELY * 10.0L;
  s.DELX = s.DELX * 10.0L;
  s.DPP = s.DPP * 1000.0L;
  s.DELN = s.DELN * 10.0L;
  s.DELK = s.DELK * 10.0L;
  s.BN = s.BN * 10.0L;
  s.BK = s.BK * 10.0L;
  settle_floating_point();
}

void convert_points_to_mm(CALCSTATE& s) {
  for (int i = 1; i <= s.KT; ++i) {
    s.X0[i] = s.X0[i] * 10.0L;
    s.Y0[i] = s.Y0[i] * 10.0L;
    s.X[i] = s.X[i] * 10.0L;
    s.Y[i] = s.Y[i] * 10.0L;
    s.DXM[i] = s.DXM[i] * 10.0L;
    s.DYM[i] = s.DYM[i] * 10.0L;
  }
  settle_floating_point();
}

}  // namespace vimtak
