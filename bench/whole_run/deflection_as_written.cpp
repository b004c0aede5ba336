// DEFLECTION as the loop over every unit load and every segment written out in full,
// for vimtak-as-written: the straightforward implementation that whole runs of vimtak
// are timed against. Linked before the program's libraries, this definition takes the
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

}  // namespace vimtak
