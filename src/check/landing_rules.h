// The landing rules for small aeroplanes (the CS-23 / 14 CFR 23 drop-test and landing
// rules) as the check's screen and the drop read them: the one home of their limits.
//
// - Limit drop height h = 3.6 (W/S)^(1/2) inches, W/S the wing loading in lb/ft2, and
//   h not less than 9.2 and not more than 18.7 inches; the impact (limit descent)
//   velocity (2 g h)^(1/2): 2.141 to 3.053 m/s.
// - A wing lift of 2/3 of the weight in the limit case.
// - The ground-reaction factor at least 2.0, the inertia load factor at least 2.67.
// The reserve energy's velocity factor is the method's own (core/landing_case.h).
#pragma once

namespace vimtak::check {

// The acceleration of gravity of the method's formulas, m/s2.
inline constexpr double kGravity = 9.81;

inline constexpr double kDropHeightFactor = 3.6;    // inches per (lb/ft2)^(1/2)
inline constexpr double kLowestDropHeight = 9.2;    // inches
inline constexpr double kHighestDropHeight = 18.7;  // inches
inline constexpr double kLimitLift = 2.0 / 3.0;
inline constexpr double kLeastGroundReaction = 2.0;
inline constexpr double kLeastInertiaFactor = 2.67;

inline constexpr double kMmPerInch = 25.4;

// The wing loading W/S in lb/ft2 of a mass in kg on a wing area in m2.
double wing_loading_lb_ft2(double mass_kg, double area_m2);

// The rule's drop height 3.6 (W/S)^(1/2), inches, before it is held between 9.2 and
// 18.7 inches.
double rule_drop_height_in(double mass_kg, double area_m2);

// The limit drop height, inches: the rule's height held between 9.2 and 18.7.
double limit_drop_height_in(double mass_kg, double area_m2);

// (2 g h)^(1/2), m/s, of a height in inches.
double drop_velocity(double height_in);

}  // namespace vimtak::check
