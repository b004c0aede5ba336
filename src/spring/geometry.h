// GEOMETRY: the discretised spring, built once per run.
//
// Twelve points joined by eleven straight segments: point 1 the wheel axle, point 2
// the spring's wheel end, points 3 to KT - 1 equally spaced along the chord, point KT
// the root clamped at the fuselage. Sets X0, Y0 (and X, Y equal to them), the section
// arrays B, D, JX, JY (by segment 1 to KT - 1; the root section at KT), the segment
// lengths DZ and the volume V of the spring proper. Reads KT, XKOL, YKOL, DELN, DELK,
// BN, BK.
#pragma once

#include "core/calcstate.h"

namespace vimtak {

void GEOMETRY(CALCSTATE& s);

}  // namespace vimtak
