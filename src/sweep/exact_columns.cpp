/*
 * Builds the table of columns for the exact beam, the exact energy balance and the screen's
 * verdicts. Each entry pairs a column's name, meaning and unit with a function that appends its
 * cell to a row. Numeric cells depend on a flag of their own quantity, while verdict cells depend
 * on the summary having been computed at all.
 */
#include "sweep/exact_columns.h"

namespace vimtak::sweep {
namespace {

using check::ExactSummary;

// A cell of a checked design; empty on every other row, and where the check found
// no value (the exact beam without a shape, the exact balance without a solution).
template <double ExactSummary::*Quantity, bool ExactSummary::*Given>
constexpr auto append_exact = append_found<&DesignResult::exact, Quantity, Given>;

// A false verdict alone can't tell a failed rule from a check that never ran, so computed is
// tested first: computed with a false verdict writes not-met, not computed writes nothing.
template <bool ExactSummary::*Verdict>
void append_verdict(std::string& row, const DesignRow& d) {
  const ExactSummary& e = d.result.exact;
  if (e.computed) row += e.*Verdict ? "passed" : "not-met";
}

constexpr auto kBalance = FilledIn::AfterBalance;

// The displacement and its difference have separate flags, so exact_dely can hold a number beside
// an empty exact_dely_diff. exact_pymax and exact_eta share balanced and so come and go together.
const ResultColumn kColumns[] = {
    {"exact_dely", "exact beam: vertical displacement of the wheel axle at pymax", "mm", kBalance,
     append_exact<&ExactSummary::dely, &ExactSummary::shaped>},
    {"exact_dely_diff",
     "exact_dely against dely, (exact - method) / method, where both lie above the exact beam's "
     "accuracy",
     "%", kBalance, append_exact<&ExactSummary::dely_difference, &ExactSummary::dely_differs>},
    {"exact_pymax", "design wheel load of the energy balance solved on the exact spring curve",
     "kg", kBalance, append_exact<&ExactSummary::pymax, &ExactSummary::balanced>},
    {"exact_eta", "strength margin at exact_pymax (0 in the maximum-work case)", "", kBalance,
     append_exact<&ExactSummary::eta, &ExactSummary::balanced>},
    {"screen_velocity",
     "the method's descent velocity at least the rules' limit descent velocity: passed or not-met",
     "", kBalance, append_verdict<&ExactSummary::velocity_met>},
    {"screen_reaction", "ground-reaction factor at least the rules' least: passed or not-met", "",
     kBalance, append_verdict<&ExactSummary::ground_reaction_met>},
    {"screen_inertia", "inertia factor at least the rules' least: passed or not-met", "", kBalance,
     append_verdict<&ExactSummary::inertia_met>},
    {"screen_reserve", "reserve energy: largest stress at most the strength: passed or not-met", "",
     kBalance, append_verdict<&ExactSummary::reserve_met>},
};

}  // namespace

const std::span<const ResultColumn> kExactColumns(kColumns);

}  // namespace vimtak::sweep
