// What DEFLECTION reads from the record and what it leaves there, apart from the
// analysis itself: the trial's load step, and the copy of one analysis's results into
// another record.
#pragma once

#include "core/calcstate.h"
#include "spring/deflection.h"

namespace vimtak {

// The load step of a trial: DPY = PYMAX / KP.
void set_load_step(CALCSTATE& s);

// Copies into `to` what DEFLECTION wrote into `from` with the given outcome (points 1 to
// KT; DYM and DXM only when it completed): `to` is then as if it had been deflected
// itself, given that it holds the same quantities that DEFLECTION reads.
void take_deflection(CALCSTATE& to, const CALCSTATE& from, Outcome outcome);

}  // namespace vimtak
