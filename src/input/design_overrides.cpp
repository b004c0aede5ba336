/*
 * Checks the optional leg and material inputs and lays them over the calculation record. The
 * checks and lookups walk kOverrideInputs, whose member pointers reach the optionals without
 * naming each field. design_fault goes from plain number tests to geometry and returns the first
 * fault it meets; it belongs before apply_overrides, which stores what it is given without testing
 * it. The root and the wheel end are merged by leg_of and are not written to the record here.
 */
#include "input/design_overrides.h"

#include <algorithm>
#include <cmath>

#include "core/run_error.h"
#include "core/shortest_text.h"
#include "input/materials.h"

namespace vimtak {
namespace {

std::string mm(double value) {
  return shortest_text(value) + " mm";
}

std::string point(double x, double y) {
  return "(" + shortest_text(x) + ", " + shortest_text(y) + ") mm";
}

// The first of `names` that is given, for the fault's column; the first name when
// none is (the fault then lies in the program's own values, which cannot happen).
std::string_view first_given(const DesignOverrides& o,
                             std::initializer_list<std::string_view> names) {
  // Each name must stand in kOverrideInputs, since the lookup's result is dereferenced without a
  // null test, and the list must not be empty. Its order decides which input is named when several
  // are given.
  for (std::string_view name : names) {
    if ((o.*override_input_named(name)->value).has_value()) return name;
  }
  return *names.begin();
}

std::optional<DesignFault> non_finite(const DesignOverrides& o) {
  for (const OverrideInput& input : kOverrideInputs) {
    const std::optional<double>& value = o.*input.value;
    if (value && !std::isfinite(*value))
      return DesignFault{input.name, std::string(input.name) + "=" + shortest_text(*value) +
                                         " is not a finite number"};
  }
  return std::nullopt;
}

std::optional<DesignFault> non_positive_material(const DesignOverrides& o) {
  // Positions 6, 7 and 8 are e, sb and gam, so reordering kOverrideInputs would change what is
  // tested here and in incomplete_material. The loop walks copies, but their names view string
  // literals, so a returned fault stays valid.
  for (const OverrideInput& input : {kOverrideInputs[6], kOverrideInputs[7], kOverrideInputs[8]}) {
    const std::optional<double>& value = o.*input.value;
    if (value && !(*value > 0))
      return DesignFault{input.name, std::string(input.name) + "=" + shortest_text(*value) +
                                         ": the " + std::string(input.meaning) +
                                         " must be above 0 " + std::string(input.unit)};
  }
  return std::nullopt;
}

std::optional<DesignFault> incomplete_material(const DesignOverrides& o, std::int16_t parmat) {
  // A known code supplies all three properties, so e, sb or gam may then be given alone.
  if (material_of(parmat) != nullptr) return std::nullopt;
  std::string missing;
  int given = 0;
  for (const OverrideInput& input : {kOverrideInputs[6], kOverrideInputs[7], kOverrideInputs[8]}) {
    if ((o.*input.value).has_value()) {
      ++given;
    } else {
      missing += (missing.empty() ? "" : ", ") + std::string(input.name);
    }
  }
  if (given == 0 || given == 3) return std::nullopt;
  // With parmat 7 and only e given, the text ends "and sb, gam are missing"; with e and gam given
  // it ends "and sb is missing".
  return DesignFault{"parmat", "parmat=" + std::to_string(parmat) +
                                   " names none of the six materials: a material of your own "
                                   "needs e, sb and gam, and " +
                                   missing + (given == 2 ? " is" : " are") + " missing"};
}

std::optional<DesignFault> unrepresentable_leg(const DesignOverrides& o) {
  // The rules are tested on the merged leg, so a single given coordinate can clash with a program
  // value that was not entered.
  const LegPoints leg = leg_of(o);
  // Both coordinates must match for a fault, and the direction tests below are strict, so equal x
  // with different y passes as a vertical segment.
  if (leg.xk == leg.xn && leg.yk == leg.yn)
    return DesignFault{first_given(o, {"xk", "yk", "xn", "yn"}),
                       "the spring's wheel end (xk, yk) = " + point(leg.xk, leg.yk) +
                           " is its root (xn, yn): the spring's chord has no length"};
  if (leg.xkol == leg.xk && leg.ykol == leg.yk)
    return DesignFault{first_given(o, {"xkol", "ykol", "xk", "yk"}),
                       "the wheel axle (xkol, ykol) = " + point(leg.xkol, leg.ykol) +
                           " is the spring's wheel end (xk, yk): the axle stub has no length"};
  if (leg.xk < leg.xn)
    return DesignFault{first_given(o, {"xk", "xn"}),
                       "the spring's wheel end xk=" + mm(leg.xk) +
                           " lies nearer the fuselage than its root xn=" + mm(leg.xn) +
                           ": the spring must run from the root outwards (xk >= xn)"};
  if (leg.xkol < leg.xk)
    return DesignFault{first_given(o, {"xkol", "xk"}),
                       "the wheel axle xkol=" + mm(leg.xkol) +
                           " lies nearer the fuselage than the spring's wheel end xk=" +
                           mm(leg.xk) + ": the axle stub must point outwards (xkol >= xk)"};
  return std::nullopt;
}

// A length given in mm, stored, then turned into cm as GEOMETRY turns its fixed points.
void store_in_cm(Real& length, double millimetres) {
  length = millimetres;
  length = length / 10.0L;
}

}  // namespace

const OverrideInput* override_input_named(std::string_view name) {
  const auto* found =
      std::find_if(kOverrideInputs.begin(), kOverrideInputs.end(),
                   [name](const OverrideInput& input) { return input.name == name; });
  return found == kOverrideInputs.end() ? nullptr : found;
}

bool any_given(const DesignOverrides& overrides) {
  // Presence counts, not the value: an input equal to the program's own still counts as given.
  return std::any_of(
      kOverrideInputs.begin(), kOverrideInputs.end(),
      [&](const OverrideInput& input) { return (overrides.*input.value).has_value(); });
}

LegPoints leg_of(const DesignOverrides& o) {
  // Each coordinate falls back on its own: giving only xk moves the wheel end sideways and keeps
  // the program's yk.
  return {o.xn.value_or(kProgramLeg.xn),     o.yn.value_or(kProgramLeg.yn),
          o.xk.value_or(kProgramLeg.xk),     o.yk.value_or(kProgramLeg.yk),
          o.xkol.value_or(kProgramLeg.xkol), o.ykol.value_or(kProgramLeg.ykol)};
}

std::optional<DesignFault> design_fault(const DesignOverrides& overrides, std::int16_t parmat) {
  // The finite test must come first: comparisons with a NaN are false, so a NaN xk would pass
  // every leg check.
  if (auto fault = non_finite(overrides)) return fault;
  if (auto fault = non_positive_material(overrides)) return fault;
  if (auto fault = incomplete_material(overrides, parmat)) return fault;
  return unrepresentable_leg(overrides);
}

// Must run after the set-up, which writes these same fields and would otherwise undo the
// overrides.
void apply_overrides(CALCSTATE& s, const DesignOverrides& overrides) {
  if (overrides.xkol) store_in_cm(s.XKOL, *overrides.xkol);
  if (overrides.ykol) store_in_cm(s.YKOL, *overrides.ykol);
  if (overrides.e) {
    // Steel's 21000 becomes 2100000, the figure kMaterials holds.
    s.E = *overrides.e;
    s.E = s.E * 100.0L;  // kg/mm2 -> kg/cm2
  }
  if (overrides.sb) s.SB = *overrides.sb;
  if (overrides.gam) s.GAM = *overrides.gam;
  settle_floating_point();
}

}  // namespace vimtak
