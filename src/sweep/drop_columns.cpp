/*
 * Builds the table of limit-drop and reserve-drop columns, pairing each quantity with the flag
 * that tells whether its drop has an answer.
 */
#include "sweep/drop_columns.h"

namespace vimtak::sweep {
namespace {

using drop::DropSummary;

// A cell of a dropped design; empty where the drop has no answer.
template <double DropSummary::*Quantity, bool DropSummary::*Given>
constexpr auto append_drop = append_found<&DesignResult::drop, Quantity, Given>;

constexpr auto kSearch = FilledIn::AfterSearch;

// Three cells hang on limit and the last on reserve, so one drop can lack an answer without
// emptying the other's cells.
const ResultColumn kColumns[] = {
    {"drop_peak_load", "limit drop: the ground reaction at its largest", "kg", kSearch,
     append_drop<&DropSummary::peak_load, &DropSummary::limit>},
    {"drop_n", "limit drop: the limit inertia load factor nj + L", "", kSearch,
     append_drop<&DropSummary::n, &DropSummary::limit>},
    {"drop_rebound_velocity", "limit drop: the mass's upward velocity at the lift-off", "m/s",
     kSearch, append_drop<&DropSummary::rebound_velocity, &DropSummary::limit>},
    {"drop_reserve_stress", "reserve drop: the largest stress in the spring", "kg/mm²", kSearch,
     append_drop<&DropSummary::reserve_stress, &DropSummary::reserve>},
};

}  // namespace

// The header's extern declaration gives this const external linkage; without it the name would be
// local to this file.
const std::span<const ResultColumn> kDropColumns(kColumns);

}  // namespace vimtak::sweep
