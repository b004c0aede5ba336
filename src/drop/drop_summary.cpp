/*
 * Runs drop_design twice on one model, first with the default choices and then with the reserve
 * case. A drop without an answer leaves its flag false and its figures zero.
 */
#include "drop/drop_summary.h"

#include "core/floating_point_pause.h"
#include "drop/design_drop.h"

namespace vimtak::drop {

DropSummary drop_summary(const CALCSTATE& model) {
  const FloatingPointStopPaused paused;
  DropSummary summary;
  DropChoices choices;
  const DesignDrop limit = drop_design(model, choices);
  if (limit.drop) {
    summary.limit = true;
    summary.peak_load = limit.drop->peak.ground_force / kGravity;
    // A peak of 3000 kg on a share of 1000 kg with L = 0.5 gives 3.5.
    summary.n = summary.peak_load / limit.setting.mass + limit.setting.lift;
    summary.rebound_velocity = limit.drop->rebound_velocity;
  }
  choices.drop_case = DropCase::Reserve;
  const DesignDrop reserve = drop_design(model, choices);
  if (reserve.drop) {
    summary.reserve = true;
    summary.reserve_stress = reserve.drop->largest_stress;
  }
  return summary;
}

}  // namespace vimtak::drop
