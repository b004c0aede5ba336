#include "check/screen.h"

#include "check/spring_curves.h"
#include "core/landing_case.h"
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

VelocityBand band_of(double rule_drop_height_in) {
  if (rule_drop_height_in < kLowestDropHeight) return VelocityBand::Below;
  if (rule_drop_height_in > kHighestDropHeight) return VelocityBand::Above;
  return VelocityBand::Inside;
}

Screen screen_design(const CALCSTATE& model, ExactBeam& beam,
                     const BalanceSolution& exact_balanced) {
  Screen screen;
  screen.descent_velocity = model.VYE.value();
  screen.rule_height = rule_drop_height_in(model.GS.value(), model.SKR.value());
  screen.drop_height = limit_drop_height_in(model.GS.value(), model.SKR.value());
  screen.clamped_velocity = drop_velocity(screen.drop_height);
  screen.band = band_of(screen.rule_height);
  screen.design_case =
      is_operational_landing(model.PRPOS) ? DesignCase::Limit : DesignCase::Reserve;
  screen.strength = model.SB.value();

  const double guess =
      exact_balanced.end == BalanceEnd::Solved ? exact_balanced.load : model.PYMAX.value();
  const CALCSTATE design = with_descent_velocity(model, screen.clamped_velocity, model.PRPOS);
  screen.design = exact_balance(design, beam, guess);
  if (screen.design.end == BalanceEnd::Solved) {
    screen.ground_reaction = 2 * screen.design.load / model.GS.value();
    screen.inertia_factor = screen.design.state->NY.value();
  }
  // Lift equal to weight and 1.2 x the velocity: the maximum-work landing case, which
  // the design balance of that case has solved already.
  if (screen.design_case == DesignCase::Reserve) {
    screen.reserve = screen.design;
  } else {
    const CALCSTATE reserve = with_descent_velocity(model, screen.clamped_velocity, 0);
    screen.reserve = exact_balance(
        reserve, beam, screen.design.end == BalanceEnd::Solved ? screen.design.load : guess);
  }
  if (screen.reserve.end == BalanceEnd::Solved)
    screen.reserve_stress = screen.reserve.state->SMAXMAX.value();
  return screen;
}

}  // namespace vimtak::check
