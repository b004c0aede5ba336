/*
 * Reduces a method run to plain flags and numbers. A run that has not converged, or whose check
 * was not computed, keeps every default; after that the shape, the balance and the screen are
 * filled in independently, so a number means something only when its flag is set.
 */
#include "check/exact_summary.h"

#include "core/floating_point_pause.h"

namespace vimtak::check {

ExactSummary exact_summary(const MethodRun& run) {
  ExactSummary summary;
  if (run.ending != Ending::Converged) return summary;
  const FloatingPointStopPaused paused;
  const CheckReport report = check_method_run(run);
  if (!report.not_computed.empty()) return summary;
  summary.computed = true;
  if (report.exact) {
    summary.shaped = true;
    summary.dely = in_report_units(*report.exact).DELY.value();
    const double method = run.method.DELY.value();
    const std::optional<double> difference =
        difference_percent(method, summary.dely, displacement_accuracy(run.model));
    // Without a difference dely_difference stays at 0, so a 0 there does not by itself mean that
    // the two displacements agree.
    summary.dely_differs = difference.has_value();
    if (difference) summary.dely_difference = *difference;
  }
  if (report.exact_balanced.end == BalanceEnd::Solved) {
    summary.balanced = true;
    summary.pymax = report.exact_balanced.load;
    summary.eta = report.exact_balanced.state->ETA.value();
  }
  const Screen& screen = report.screen;
  summary.velocity_met = screen.velocity_met();
  summary.ground_reaction_met = screen.ground_reaction_met();
  summary.inertia_met = screen.inertia_met();
  summary.reserve_met = screen.reserve_met();
  return summary;
}

}  // namespace vimtak::check
