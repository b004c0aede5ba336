#include "drop/drop_rules.h"

#include <algorithm>
#include <cmath>

namespace vimtak::drop {
namespace {

constexpr double kPoundKg = 0.45359237;
constexpr double kFootM = 0.3048;
constexpr double kInchMm = 25.4;

}  // namespace

std::optional<DropCase> drop_case_named(std::string_view name) {
  if (name == "limit") return DropCase::Limit;
  if (name == "reserve") return DropCase::Reserve;
  if (name == "ultimate") return DropCase::Ultimate;
  return std::nullopt;
}

std::string_view name_of(DropCase drop_case) {
  switch (drop_case) {
    case DropCase::Reserve:
      return "reserve";
    case DropCase::Ultimate:
      return "ultimate";
    case DropCase::Limit:
      break;
  }
  return "limit";
}

double wing_loading_lb_ft2(double mass_kg, double area_m2) {
  return (mass_kg / kPoundKg) / (area_m2 / (kFootM * kFootM));
}

double limit_drop_height_mm(double mass_kg, double area_m2) {
  const double inches = kHeightFactor * std::sqrt(wing_loading_lb_ft2(mass_kg, area_m2));
  return std::clamp(inches, kLowestLimitHeight, kHighestLimitHeight) * kInchMm;
}

double case_height_mm(DropCase drop_case, double limit_height_mm) {
  switch (drop_case) {
    case DropCase::Reserve:
      return kReserveHeightFactor * limit_height_mm;
    case DropCase::Ultimate:
      return kUltimateHeightFactor * limit_height_mm;
    case DropCase::Limit:
      break;
  }
  return limit_height_mm;
}

double case_lift(DropCase drop_case) {
  return drop_case == DropCase::Reserve ? 1.0 : kLimitLift;
}

double effective_mass(double mass, double height_mm, double travel_mm, double lift) {
  return mass * (height_mm + (1 - lift) * travel_mm) / (height_mm + travel_mm);
}

double impact_velocity(double height_mm) {
  return std::sqrt(2 * kGravity * height_mm / 1000);
}

}  // namespace vimtak::drop
