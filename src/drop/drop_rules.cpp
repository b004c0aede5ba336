/*
 * Turns a drop case into its height and lift, and a height into the impact velocity. The limit
 * height comes from the check's rules, and the other cases scale it.
 */
#include "drop/drop_rules.h"

#include <cmath>

namespace vimtak::drop {

// The match is exact: other spellings, capitals included, give nullopt.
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

double limit_drop_height_mm(double mass_kg, double area_m2) {
  return check::limit_drop_height_in(mass_kg, area_m2) * check::kMmPerInch;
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

// Height plus travel must not be zero. With 300 kg, 300 mm, 200 mm and a lift of 2/3 this is 300 ×
// 366.7 / 500 = 220 kg.
double effective_mass(double mass, double height_mm, double travel_mm, double lift) {
  return mass * (height_mm + (1 - lift) * travel_mm) / (height_mm + travel_mm);
}

// The division turns mm into m: 459 mm gives about 3.0 m/s.
double impact_velocity(double height_mm) {
  return std::sqrt(2 * kGravity * height_mm / 1000);
}

}  // namespace vimtak::drop
