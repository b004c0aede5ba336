// The deflection analysis transcribed literally: every J, every segment, each formula
// exactly as written, the record's own counters as loop variables. It is the yardstick
// that the program's DEFLECTION must match bit for bit, and the plain loop that the
// benchmarks time it against.
#pragma once

#include "app/search.h"
#include "core/calcstate.h"
#include "spring/deflection.h"

namespace vimtak::testing {

Outcome deflection_in_written_order(CALCSTATE& s);

// One segment integral IT1 of the loop above, the formula as written: every operand
// widened to extended precision, the operations taken left to right; rounded to 64
// bits where it is stored.
long double segment_integral_in_written_order(long double TM1, long double MP, long double M1,
                                              long double TMP, long double DZ, long double E,
                                              long double JX);

// The design-load search one trial after the other, each deflected as written.
Ending search_in_written_order(CALCSTATE& s);

}  // namespace vimtak::testing
