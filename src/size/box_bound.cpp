#include "size/box_bound.h"

#include <algorithm>
#include <cfenv>

#include "check/check_design.h"
#include "check/exact_beam.h"
#include "check/spring_curves.h"
#include "energy/energy.h"
#include "spring/deflection_record.h"

namespace vimtak::size {
namespace {

constexpr int kStopExceptions = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

// The largest stress of the spring on the exact beam's curve under `load` (kg), as the
// drop's table takes it from each point of the spring; empty when the beam finds no
// shape there or the model cannot take it.
std::optional<double> exact_stress_at(const CALCSTATE& model, double load) {
  std::fenv_t held;
  std::feholdexcept(&held);
  check::ExactBeam beam(check::beam_of(model));
  const std::optional<CALCSTATE> state = check::exact_state_at(model, beam, load).state;
  const bool exception = std::fetestexcept(kStopExceptions) != 0;
  std::fesetenv(&held);
  if (exception || !state) return std::nullopt;
  double largest = 0;
  for (int k = 2; k <= state->KT; ++k) largest = std::max(largest, state->MSMAX[k].value());
  return largest;
}

}  // namespace

double lowest_trial_load(const SizingProblem& problem) {
  std::fenv_t held;
  std::feholdexcept(&held);
  CALCSTATE s = check::set_up_record(inputs_of(problem, {}));
  for (int trial = 1; trial < kTrialLimit; ++trial) {
    set_load_step(s);
    lower_trial_load(s);
  }
  std::fesetenv(&held);
  return s.PYMAX.value();
}

Bound bound_of_box(const SizingProblem& problem, const GridDesign& strongest, double load,
                   std::optional<double> drop_load) {
  Bound bound;
  std::fenv_t held;
  std::feholdexcept(&held);
  const CALCSTATE model = check::set_up_record(inputs_of(problem, strongest));
  const std::optional<CALCSTATE> state = check::method_state_at(model, load).state;
  const bool exception = std::fetestexcept(kStopExceptions) != 0;
  std::fesetenv(&held);
  // A design the model cannot take gives no bound.
  if (exception) return bound;
  if (!state) {
    bound.excludes = true;
    return bound;
  }
  const Requirements& r = problem.requirements;
  bool first = true;
  auto consider = [&](Constraint constraint, double room) {
    if (first || room < bound.room) {
      bound.constraint = constraint;
      bound.room = room;
      first = false;
    }
    bound.excludes = bound.room * (1 + kBoundAllowance) < 1;
  };
  if (problem.aircraft.answers.prpos == 1) {
    consider(Constraint::Margin, state->ETA.value() / r.margin);
  } else {
    consider(Constraint::Strength, state->SB.value() / state->SMAXMAX.value());
  }
  // The record is in cm.
  if (r.max_dely) consider(Constraint::Dely, *r.max_dely / (state->DELY.value() * 10));
  if (r.drop && drop_load) {
    if (const std::optional<double> stress = exact_stress_at(model, *drop_load))
      consider(Constraint::Drop, model.SB.value() / *stress);
  }
  return bound;
}

}  // namespace vimtak::size
