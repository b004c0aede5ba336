// The result file: one CSV row per design, UTF-8 text with LF line ends.
//
// Columns: the nine answers (prpos, gs, skr, po, parmat, deln, delk, bn, bk, as given),
// ending (converged, not-converged, fold-over or error), code (the run-time error code,
// else 0), ks, then pymax, vy, wpos, wst, aress, apnev, ny, dely, delx, delyr, delxr,
// dpp, gres, smaxmax, eta in the units of the report. Every real is written as the
// shortest text that reads back to the same double. A cell that the ending leaves
// without a value is empty: after a fold-over all but ks, pymax and vy; after an error
// all from ks on.
#pragma once

#include <cstdint>
#include <string>

#include "input/readdata.h"
#include "sweep/design_run.h"

namespace vimtak::sweep {

// The shortest decimal text that reads back to exactly `value`.
std::string shortest_text(double value);

std::string_view ending_name(DesignEnding ending);

std::string result_header();
std::string result_row(const DesignAnswers& answers, const DesignResult& result);

// The last line of a file whose run was interrupted.
std::string cut_short_line(std::uint64_t finished, std::uint64_t total);

}  // namespace vimtak::sweep
