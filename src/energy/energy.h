// ENERGY and MARGINS: the energy balance that judges a trial load, and the design
// margins of the accepted one.
//
// ENERGY takes the displacements of the wheel axle and of the spring's end, the
// spring work, the tyre deflection and work, the normative landing energy WPOS, the
// work WST of the two main legs and the load factor NY. When the legs absorb more
// than 1 % above the norm it lowers PYMAX by DPY and returns true (load too high);
// otherwise it leaves PYMAX and returns false (load accepted).
//
// MARGINS sets the spring mass GRES and the strength margin ETA (0 in the
// maximum-work landing case).
#pragma once

#include "core/calcstate.h"

namespace vimtak {

bool ENERGY(CALCSTATE& s);

// The next trial load after a rejected one: PYMAX lowered by its load step DPY.
void lower_trial_load(CALCSTATE& s);
void MARGINS(CALCSTATE& s);

}  // namespace vimtak
