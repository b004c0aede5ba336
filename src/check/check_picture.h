// The check's picture: the leg as vimtak-plot draws it from vimtak's report, with
// the exact beam's deflected shape under the same load drawn over it in a line style
// of its own and named in the legend.
//
// The report is the one vimtak writes for the design (OUT1 and the credit lines, the
// bytes of vimtak.out, written into memory: no file, so no file-size limit or full
// disk can stop it), read by the plot's own reader and drawn by its drawing code;
// the overlay is the exact shape sampled at 16 points a segment, in mm. A material of
// the designer's own (one that is not the material its code names, or a code that
// names none, as parmat=7 with e, sb and gam) is named so, and the stresses are
// coloured by its own allowable stress (or strength, in the maximum-work case).
#pragma once

#include <optional>
#include <string>

#include "check/check_design.h"
#include "plot/leg_picture.h"

namespace vimtak::check {

// The leg of the method's record (mm, after `ending`) as vimtak-plot draws it from
// vimtak's report; nothing when vimtak writes no report body for it (a fold-over).
std::optional<plot::LegPicture> method_picture(const CALCSTATE& method, Ending ending);

// The SVG document; nothing when vimtak writes no report body for the design (the
// spring folds over) or the exact beam has no shape under its load.
std::optional<std::string> check_svg(const CheckReport& report);

}  // namespace vimtak::check
