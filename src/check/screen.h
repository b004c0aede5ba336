// An airworthiness screen of a design on the exact spring curve, after the landing
// cases of the 14 CFR / CS-23 style rules for small aeroplanes. A screen, not a
// finding of compliance.
//
// - Limit descent velocity: 0.51 (Mg/S)^(1/4) m/s (the method's VYE), not less than
//   2.13 m/s and need not exceed 3.05 m/s. The design load is solved on the exact
//   curve with the velocity clamped into that band (VY of the landing case from it).
// - At that load: the ground-reaction factor 2 x load / weight (two legs) against the
//   minimum 2.0, and the inertia factor (the method's NY, with the lift share) against
//   2.67.
// - Reserve energy: at 1.2 x the clamped velocity with lift equal to weight (the
//   method's maximum-work energy), the load at which the exact spring absorbs the
//   energy, and its largest stress against the ultimate strength SB, no safety factor.
#pragma once

#include "check/balance.h"
#include "check/exact_beam.h"
#include "core/calcstate.h"

namespace vimtak::check {

inline constexpr double kLowestDescentVelocity = 2.13;   // m/s
inline constexpr double kHighestDescentVelocity = 3.05;  // m/s
inline constexpr double kLeastGroundReaction = 2.0;
inline constexpr double kLeastInertiaFactor = 2.67;
inline constexpr double kReserveVelocityFactor = 1.2;

enum class VelocityBand { Inside, Below, Above };

struct Screen {
  double descent_velocity = 0;  // the method's VYE, m/s
  double clamped_velocity = 0;  // m/s
  VelocityBand band = VelocityBand::Inside;
  BalanceSolution design;      // exact curve, clamped velocity
  double ground_reaction = 0;  // 2 x load / GS
  double inertia_factor = 0;   // NY
  BalanceSolution reserve;     // exact curve, 1.2 x clamped velocity, lift = weight
  double reserve_stress = 0;   // SMAXMAX at the reserve load, kg/mm2
  double strength = 0;         // SB, kg/mm2

  bool velocity_met() const { return band != VelocityBand::Below; }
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
// solved on the exact curve with the model's own velocity (it is the screen's design
// load when that velocity lies within the band, and the guess for the others).
Screen screen_design(const CALCSTATE& model, ExactBeam& beam,
                     const BalanceSolution& exact_balanced);

}  // namespace vimtak::check
