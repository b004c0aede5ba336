// SUMMARY: the eleven console lines of results after an accepted design load.
//
// Three blocks of two heading lines and a line of values: the energy balance, the
// design load with the landing speed and the deflections, and the load factor,
// spring mass, tyre deflection, largest stress and strength margin. Prints the
// record as it stands (lengths already in mm) and changes nothing.
#pragma once

#include "core/calcstate.h"
#include "core/console.h"

namespace vimtak {

void SUMMARY(const CALCSTATE& s, Console& console);

}  // namespace vimtak
