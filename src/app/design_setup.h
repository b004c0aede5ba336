// One design set up without the dialog: the program's own set-up from the nine
// answers, the designer's own leg and material over it, and the spring model.
//
// set_up_design runs apply_answers, apply_overrides and GEOMETRY with the leg of the
// overrides, in this order, on a record that starts at 0. With no override given it
// leaves the record bit for bit as READDATA and GEOMETRY leave it for the same answers.
// Everything after it (the design-load search, the exact beam, the CalculiX deck) reads
// the leg and the material from the record alone. The overrides must pass design_fault
// (input/design_overrides.h) first; a failing landing speed or an absurd section stops
// the run with its run-time error, as in `vimtak`.
#pragma once

#include "core/calcstate.h"
#include "input/design_overrides.h"
#include "input/readdata.h"

namespace vimtak {

void set_up_design(CALCSTATE& s, const DesignAnswers& answers, const DesignOverrides& overrides);

}  // namespace vimtak
