// GEOMETRY: the discretised spring, built once per run.
//
// Twelve points joined by eleven straight segments: point 1 the wheel axle, point 2
// the spring's wheel end, points 3 to KT - 1 equally spaced along the chord, point KT
// the root clamped at the fuselage. Sets X0, Y0 (and X, Y equal to them), the section
// arrays B, D, JX, JY (by segment 1 to KT - 1; the root section at KT), the segment
// lengths DZ and the volume V of the spring proper. Reads KT, XKOL, YKOL, DELN, DELK,
// BN, BK; writes the root XN, YN and the wheel end XK, YK first, in cm.
#pragma once

#include "core/calcstate.h"
#include "core/leg_points.h"

namespace vimtak {

// The program's own leg (kProgramLeg).
void GEOMETRY(CALCSTATE& s);
// A leg of the designer's own: the root and the spring's wheel end are taken from
// `leg` (mm); the wheel axle is the record's XKOL, YKOL, which the set-up has placed.
void GEOMETRY(CALCSTATE& s, const LegPoints& leg);

}  // namespace vimtak
