// The drop tests of the landing rules for small aeroplanes (the CS-23 / 14 CFR 23 rules
// 23.723 to 23.727), as the drop simulates them.
//
// - Limit drop: from h = 3.6 (W/S)^(1/2) inches, W/S the wing loading in lb/ft2, h not
//   less than 9.2 and not more than 18.7 inches; a wing lift of 2/3 of the weight.
// - Reserve energy drop: from 1.44 h, lift equal to the weight.
// - Ultimate drop: from 2.25 h, lift 2/3 of the weight.
// The impact velocity is (2 g h)^(1/2).
#pragma once

#include <optional>
#include <string_view>

#include "check/landing_rules.h"

namespace vimtak::drop {

// The limit drop's height, lift and gravity: the rules' own (check/landing_rules.h),
// which the check's screen reads too.
using check::kGravity;
using check::kLimitLift;
using check::wing_loading_lb_ft2;

inline constexpr double kReserveHeightFactor = 1.44;
inline constexpr double kUltimateHeightFactor = 2.25;

enum class DropCase { Limit, Reserve, Ultimate };

std::optional<DropCase> drop_case_named(std::string_view name);
std::string_view name_of(DropCase drop_case);

// The limit drop height in mm: 3.6 (W/S)^(1/2) inches held between 9.2 and 18.7.
double limit_drop_height_mm(double mass_kg, double area_m2);

// The case's height in mm from the limit height, and its lift share.
double case_height_mm(DropCase drop_case, double limit_height_mm);
double case_lift(DropCase drop_case);

// (2 g h)^(1/2), m/s, of a height in mm.
double impact_velocity(double height_mm);

// The effective mass of the drop made without lift: the mass We that, dropped from the
// height h through the travel d, does the work the mass m does from h with the lift L,
// We g (h + d) = m g (h + (1 - L) d). Then n = nj_e We / m + L with nj_e the ground
// reaction over We is the ground reaction over m plus L: the two forms of n agree.
double effective_mass(double mass, double height_mm, double travel_mm, double lift);

}  // namespace vimtak::drop
