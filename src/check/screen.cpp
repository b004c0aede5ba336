#include "check/screen.h"

#include <algorithm>

#include "check/spring_curves.h"
#include "input/readdata.h"

namespace vimtak::check {
namespace {

// The model with the landing's vertical velocity VYE replaced, VY and L following
// from the landing case as the set-up makes them.
CALCSTATE with_descent_velocity(CALCSTATE s, double velocity, std::int16_t landing_case) {
  s.VYE = velocity;
  s.PRPOS = landing_case;
  set_landing_case(s);
  return s;
}

BalanceSolution exact_balance(const CALCSTATE& model, ExactBeam& beam, double guess) {
  return solve_balance([&](double load) { return exact_state_at(model, beam, load); }, guess);
}

}  // namespace

Screen screen_design(const CALCSTATE& model, ExactBeam& beam,
                     const BalanceSolution& exact_balanced) {
  Screen screen;
  screen.descent_velocity = model.VYE.value();
  screen.clamped_velocity =
      std::clamp(screen.descent_velocity, kLowestDescentVelocity, kHighestDescentVelocity);
  if (screen.descent_velocity < kLowestDescentVelocity) screen.band = VelocityBand::Below;
  if (screen.descent_velocity > kHighestDescentVelocity) screen.band = VelocityBand::Above;
  screen.strength = model.SB.value();

  const double guess =
      exact_balanced.end == BalanceEnd::Solved ? exact_balanced.load : model.PYMAX.value();
  if (screen.band == VelocityBand::Inside) {
    screen.design = exact_balanced;
  } else {
    const CALCSTATE design = with_descent_velocity(model, screen.clamped_velocity, model.PRPOS);
    screen.design = exact_balance(design, beam, guess);
  }
  if (screen.design.end == BalanceEnd::Solved) {
    screen.ground_reaction = 2 * screen.design.load / model.GS.value();
    screen.inertia_factor = screen.design.state->NY.value();
  }
  // Lift equal to weight and 1.2 x the velocity: the maximum-work landing case.
  const CALCSTATE reserve = with_descent_velocity(model, screen.clamped_velocity, 0);
  screen.reserve = exact_balance(
      reserve, beam, screen.design.end == BalanceEnd::Solved ? screen.design.load : guess);
  if (screen.reserve.end == BalanceEnd::Solved)
    screen.reserve_stress = screen.reserve.state->SMAXMAX.value();
  return screen;
}

}  // namespace vimtak::check
