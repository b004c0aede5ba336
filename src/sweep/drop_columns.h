// The columns that `vimtak-sweep --drop` adds after the others: vimtak-drop's limit drop
// (peak load, load factor, rebound velocity) and the reserve drop's largest stress, on
// the exact spring curve, undamped, the wheel massless (drop/drop_summary.h). They hold
// values on every row whose design ran (not after a run-time error) and whose drop has
// an answer; every other row leaves them empty.
#pragma once

#include <span>

#include "sweep/result_table.h"

namespace vimtak::sweep {

extern const std::span<const ResultColumn> kDropColumns;

}  // namespace vimtak::sweep
