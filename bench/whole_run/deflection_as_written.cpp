// DEFLECTION as the loop over every unit load and every segment written out in full,
// for vimtak-as-written: the straightforward implementation that whole runs of vimtak
// are timed against. Linked before the program's libraries, these definitions take the
// place of the program's own.
#include "core/run_error.h"
#include "spring/deflection.h"
#include "support/written_order_deflection.h"

namespace vimtak {

Outcome DEFLECTION(CALCSTATE& s) {
  const Outcome outcome = testing::deflection_in_written_order(s);
  settle_floating_point();
  return outcome;
}

// A straightforward implementation deflects one trial at a time: the search then
// deflects each trial by itself with the DEFLECTION above.
bool deflect_two(CALCSTATE& /*a*/, CALCSTATE& /*b*/, Outcome& /*a_outcome*/,
                 Outcome& /*b_outcome*/) {
  return false;
}

}  // namespace vimtak
