// The check's words about the leg and the material: the method's table of the six
// materials (--materials), and the line that names a leg and material of the
// designer's own above the table.
#pragma once

#include <string>

#include "check/check_input.h"
#include "core/calcstate.h"

namespace vimtak::check {

// The six materials as the method takes them for parmat 1 to 6: e in kg/mm² (the
// method computes with e × 100 kg/cm²), sb in kg/mm², gam in g/cm³, and how to give
// a material of one's own.
std::string materials_table();

// "Own leg and material (given: ...): root (..) mm, ...; e ... kg/mm², ..." with the
// values the model was built from (`model`, after set-up and GEOMETRY); empty when no
// input of the leg or material is given.
std::string own_leg_line(const CheckInputs& inputs, const CALCSTATE& model);

}  // namespace vimtak::check
