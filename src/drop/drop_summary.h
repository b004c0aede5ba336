// The drop's figures that `vimtak-sweep --drop` writes for a design: the limit drop's peak
// load, load factor and rebound velocity, and the reserve drop's largest stress, each on
// the exact spring curve, undamped, the wheel massless (design_drop.h). Plain data, so
// that it travels through the sweep's result pipe as it is.
#pragma once

#include "core/calcstate.h"

namespace vimtak::drop {

struct DropSummary {
  bool limit = false;           // the limit drop has an answer
  double peak_load = 0;         // kg
  double n = 0;                 // nj + L
  double rebound_velocity = 0;  // m/s
  bool reserve = false;         // the reserve drop has an answer
  double reserve_stress = 0;    // its largest stress, kg/mm2
};

// `model`: a record after the set-up and GEOMETRY (cm). The floating-point stop, where a
// worker runs with it, is paused meanwhile.
DropSummary drop_summary(const CALCSTATE& model);

}  // namespace vimtak::drop
