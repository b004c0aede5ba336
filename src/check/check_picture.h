// The check's picture: the leg as vimtak-plot draws it from vimtak's report, with
// the exact beam's deflected shape under the same load drawn over it in a line style
// of its own and named in the legend.
//
// The report is the one vimtak writes for the design (OUT1 and the credit lines, the
// bytes of vimtak.out, written into memory: no file, so no file-size limit or full
// disk can stop it), read by the plot's own reader and drawn by its drawing code;
// the overlay is the exact shape sampled at 16 points a segment, in mm.
#pragma once

#include <optional>
#include <string>

#include "check/check_design.h"

namespace vimtak::check {

// The SVG document; nothing when vimtak writes no report body for the design (the
// spring folds over) or the exact beam has no shape under its load.
std::optional<std::string> check_svg(const CheckReport& report);

}  // namespace vimtak::check
