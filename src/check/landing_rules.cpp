/*
 * Takes a landing from mass and wing area to drop height to impact velocity, each height function
 * calling the one before it.
 */
#include "check/landing_rules.h"

#include <algorithm>
#include <cmath>

namespace vimtak::check {
namespace {

constexpr double kPoundKg = 0.45359237;
constexpr double kFootM = 0.3048;

}  // namespace

double wing_loading_lb_ft2(double mass_kg, double area_m2) {
  return (mass_kg / kPoundKg) / (area_m2 / (kFootM * kFootM));
}

double rule_drop_height_in(double mass_kg, double area_m2) {
  // 600 kg on 12 m2 is about 10.24 lb/ft2, so 11.52 inches, which the clamp leaves unchanged.
  return kDropHeightFactor * std::sqrt(wing_loading_lb_ft2(mass_kg, area_m2));
}

double limit_drop_height_in(double mass_kg, double area_m2) {
  return std::clamp(rule_drop_height_in(mass_kg, area_m2), kLowestDropHeight, kHighestDropHeight);
}

double drop_velocity(double height_in) {
  return std::sqrt(2 * kGravity * height_in * kMmPerInch / 1000);
}

}  // namespace vimtak::check
