// An airworthiness screen of a design on the exact spring curve, after the landing
// cases of the 14 CFR / CS-23 style rules for small aeroplanes (check/landing_rules.h).
// A screen, not a finding of compliance.
//
// - Limit descent velocity: the rules' drop height h = 3.6 (W/S)^(1/2) inches, held
//   between 9.2 and 18.7 inches, and its velocity (2 g h)^(1/2). The method designs
//   for its own 0.51 (Mg/S)^(1/4) m/s (VYE), which the rules' form gives as
//   0.509 (Mg/S)^(1/4) within the band and which the method never holds to the band:
//   the rule is met when VYE is at least the rules' velocity. The design load is
//   solved on the exact curve with the rules' velocity (VY and the lift of the
//   design's landing case following from it as the set-up makes them).
// - At that load: the ground-reaction factor 2 x load / weight (two legs) against the
//   minimum 2.0, and the inertia factor (the method's NY, with the lift share) against
//   2.67.
// - Reserve energy: at 1.2 x the rules' velocity with lift equal to weight (the
//   method's maximum-work energy), the load at which the exact spring absorbs the
//   energy, and its largest stress against the ultimate strength SB, no safety factor.
//
// In the maximum-work landing case (PRPOS other than 1) the design's landing case is
// the reserve itself: the "design load" is then the reserve load, solved at 1.2 x the
// velocity with lift equal to weight (DesignCase::Reserve).
#pragma once

#include "check/balance.h"
#include "check/exact_beam.h"
#include "check/landing_rules.h"
#include "core/calcstate.h"

namespace vimtak::check {

// Where the rule's drop height lies against 9.2 to 18.7 inches.
enum class VelocityBand { Inside, Below, Above };

// What the screen's design balance solves: the limit landing of the operational case,
// or, in the maximum-work case, the reserve landing.
enum class DesignCase { Limit, Reserve };

VelocityBand band_of(double rule_drop_height_in);

struct Screen {
  double descent_velocity = 0;  // the method's VYE, m/s
  double rule_height = 0;       // 3.6 (W/S)^(1/2), inches
  double drop_height = 0;       // that height held to the band, inches
  double clamped_velocity = 0;  // (2 g drop_height)^(1/2), m/s
  VelocityBand band = VelocityBand::Inside;
  DesignCase design_case = DesignCase::Limit;
  BalanceSolution design;      // exact curve, the rules' velocity, the design's landing case
  double ground_reaction = 0;  // 2 x load / GS
  double inertia_factor = 0;   // NY
  BalanceSolution reserve;     // exact curve, 1.2 x the rules' velocity, lift = weight
  double reserve_stress = 0;   // SMAXMAX at the reserve load, kg/mm2
  double strength = 0;         // SB, kg/mm2

  bool velocity_met() const { return descent_velocity >= clamped_velocity; }
  bool ground_reaction_met() const {
    return design.end == BalanceEnd::Solved && ground_reaction >= kLeastGroundReaction;
  }
  bool inertia_met() const {
    return design.end == BalanceEnd::Solved && inertia_factor >= kLeastInertiaFactor;
  }
  bool reserve_met() const {
    return reserve.end == BalanceEnd::Solved && reserve_stress <= strength;
  }
};

// `model`: a record after the set-up and GEOMETRY (cm); `exact_balanced`: the balance
// solved on the exact curve with the model's own velocity (the guess for the screen's).
Screen screen_design(const CALCSTATE& model, ExactBeam& beam,
                     const BalanceSolution& exact_balanced);

}  // namespace vimtak::check
