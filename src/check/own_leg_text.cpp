/*
 * Formats the spring materials and the designer's own leg as text for the reader, both showing the
 * modulus in kg/mm² through the same division by 100.
 */
#include "check/own_leg_text.h"

#include <cstdio>

#include "core/shortest_text.h"
#include "input/materials.h"

namespace vimtak::check {
namespace {

std::string point(double x, double y) {
  return "(" + shortest_text(x) + ", " + shortest_text(y) + ") mm";
}

}  // namespace

std::string materials_table() {
  std::string out =
      "The method's six spring materials, chosen by parmat:\n"
      "parmat  material                e, kg/mm²  sb, kg/mm²  gam, g/cm³\n";
  for (const Material& m : kMaterials) {
    // snprintf cuts a row at 159 bytes rather than overrun the buffer. The temporary strings
    // behind c_str() live until the call ends.
    char row[160];
    // E is held in kg/cm², so 2100000 is shown as 21000 kg/mm².
    std::snprintf(row, sizeof row, "%6d  %-22s %10s %11s %11s\n", m.code,
                  std::string(m.name).c_str(), shortest_text(m.E / 100.0L).c_str(),
                  shortest_text(m.SB.value()).c_str(), shortest_text(m.GAM.value()).c_str());
    out += row;
  }
  return out +
         "e is the modulus of elasticity (the method computes with e x 100 kg/cm²), sb the\n"
         "ultimate strength, gam the density. e=, sb= and gam= override the chosen material's\n"
         "values; all three together make a material of your own, whatever parmat says.\n";
}

std::string own_leg_line(const CheckInputs& inputs, const CALCSTATE& model) {
  std::string given;
  for (const OverrideInput& input : kOverrideInputs) {
    // `value` points to a member of the overrides; an input counts as given when it holds a value,
    // even one equal to the default.
    if ((inputs.overrides.*input.value).has_value())
      given += (given.empty() ? "" : ", ") + std::string(input.name);
  }
  if (given.empty()) return {};
  // The points come from the overrides, in mm, because the model holds its lengths in cm; e, sb
  // and gam come from the model.
  const LegPoints leg = leg_of(inputs.overrides);
  return "Own leg and material (given: " + given + "): root " + point(leg.xn, leg.yn) +
         ", spring's wheel end " + point(leg.xk, leg.yk) + ", axle " + point(leg.xkol, leg.ykol) +
         "; e " + shortest_text(model.E / 100.0L) + " kg/mm², sb " +
         shortest_text(model.SB.value()) + " kg/mm², gam " + shortest_text(model.GAM.value()) +
         " g/cm³\n\n";
}

}  // namespace vimtak::check
