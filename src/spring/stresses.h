// STRESSES: the bending stresses under the full trial load in the deflected shape.
//
// The moments at every point from the vertical load PYMAX (and the in-plane
// horizontal load PZMAX = PYMAX x KZ) with the lever arms of the deflected spring, and
// from the fore-and-aft load PYMAX x KX; the outer-fibre stresses S and SY in kg/mm2,
// their sum MSMAX, and SMAXMAX, the strictly largest MSMAX of points 2 to KT (0 when
// none is positive). Reads PYMAX, KZ, KX, X, Y, JX, JY, D, B, KT.
#pragma once

#include "core/calcstate.h"

namespace vimtak {

void STRESSES(CALCSTATE& s);

}  // namespace vimtak
