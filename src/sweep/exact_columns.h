// The columns that `vimtak-sweep --exact` adds after the others: vimtak-check's exact
// beam at the method's load, the exact design load and its margin, and the screen's
// verdicts (check/exact_summary.h). They hold values on converged rows only; every
// other row leaves them empty.
#pragma once

#include <span>

#include "sweep/result_table.h"

namespace vimtak::sweep {

extern const std::span<const ResultColumn> kExactColumns;

}  // namespace vimtak::sweep
