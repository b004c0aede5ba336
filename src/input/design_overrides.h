// The designer's own leg and spring material, taken over the program's set-up.
//
// `vimtak` itself always builds the same leg from the same six materials. The tools
// beside it take nine optional inputs that replace those fixed values:
//
//   xn, yn      the root, clamped at the fuselage                      mm
//   xk, yk      the spring's wheel end                                 mm
//   xkol, ykol  the wheel axle                                         mm
//   e           modulus of elasticity (steel 21000)                    kg/mm2
//   sb          ultimate strength                                      kg/mm2
//   gam         density                                                g/cm3
//
// The points are in the coordinates of the report: x horizontal from the root
// outwards, y vertical upwards from the axle's height. An input that is absent keeps
// the program's value (core/leg_points.h, the material of parmat); with every input
// absent the record is bit for bit the one `vimtak` builds. A given value is taken the
// way the program takes its own: a point is stored in mm and divided by 10.0 into cm,
// as GEOMETRY converts its fixed points; e is stored and multiplied by 100.0 into the
// kg/cm2 the model computes in; sb and gam are stored as they are. e, sb and gam
// together make a material of the designer's own, whatever parmat says.
//
// What the model needs of them (design_fault), checked in this order:
//   1. every given value is a finite number;
//   2. e, sb and gam are above 0: the model divides by E x JX, and a strength or a
//      density of 0 or below would make every margin or mass meaningless;
//   3. a material: when parmat names none of the six, e, sb and gam are all given, or
//      none of them (the run then stops with run-time error 200, as `vimtak` does);
//   4. the spring's chord has a length: the wheel end (xk, yk) is not the root (xn, yn);
//   5. the axle stub has a length: the axle (xkol, ykol) is not the wheel end (xk, yk);
//   6. no segment points back towards the fuselage: xk >= xn and xkol >= xk. The model
//      places every point from the root outwards, each at or beyond the one before it,
//      so it would flip such a segment outwards at the first load step.
// Everything else is a leg the model represents: a root high above the axle or below
// the wheel end, a long axle stub, a vertical one, a spring standing nearly or wholly
// vertical. The nine answers themselves are left as `vimtak` takes them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/calcstate.h"
#include "core/leg_points.h"

namespace vimtak {

struct DesignOverrides {
  std::optional<double> xn, yn, xk, yk, xkol, ykol;  // mm
  std::optional<double> e;                           // kg/mm2
  std::optional<double> sb;                          // kg/mm2
  std::optional<double> gam;                         // g/cm3
};

struct OverrideInput {
  std::string_view name;  // as the tools' columns and arguments name it
  std::optional<double> DesignOverrides::*value;
  std::string_view unit;
  std::string_view meaning;
};

inline constexpr std::array<OverrideInput, 9> kOverrideInputs{{
    {"xn", &DesignOverrides::xn, "mm", "root, horizontal"},
    {"yn", &DesignOverrides::yn, "mm", "root, vertical"},
    {"xk", &DesignOverrides::xk, "mm", "spring's wheel end, horizontal"},
    {"yk", &DesignOverrides::yk, "mm", "spring's wheel end, vertical"},
    {"xkol", &DesignOverrides::xkol, "mm", "wheel axle, horizontal"},
    {"ykol", &DesignOverrides::ykol, "mm", "wheel axle, vertical"},
    {"e", &DesignOverrides::e, "kg/mm²", "modulus of elasticity"},
    {"sb", &DesignOverrides::sb, "kg/mm²", "ultimate strength"},
    {"gam", &DesignOverrides::gam, "g/cm³", "density"},
}};

// The input called `name` (lower case, as in kOverrideInputs), or nullptr.
const OverrideInput* override_input_named(std::string_view name);

// Whether any input is given.
bool any_given(const DesignOverrides& overrides);

// The leg's points: each given one, or the program's.
LegPoints leg_of(const DesignOverrides& overrides);

struct DesignFault {
  std::string_view input;  // the input at fault (a name of kOverrideInputs, or "parmat")
  std::string message;     // one sentence naming the values and the rule
};

// The first rule above that the inputs break, together with the material code
// `parmat`; nothing when the model can take them.
std::optional<DesignFault> design_fault(const DesignOverrides& overrides, std::int16_t parmat);

// The given wheel axle and material over the set-up of apply_answers (or READDATA):
// XKOL, YKOL in cm; E in kg/cm2, SB, GAM. The root and the wheel end go to GEOMETRY
// (spring/geometry.h) as leg_of(overrides).
void apply_overrides(CALCSTATE& s, const DesignOverrides& overrides);

}  // namespace vimtak
