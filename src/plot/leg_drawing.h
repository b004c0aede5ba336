// The picture of a leg as an SVG document, drawn from what its report holds.
//
// In the spring's plane, in mm, with equal scales on both axes over a light grid
// with labelled axes: the undeformed leg dashed, the deflected leg solid, every
// segment of the spring proper coloured by the larger |Smax| of its two ends on one
// continuous scale (the legend gives it in kg/mm²), the axle stub plain, the points
// numbered 1 to 12, the wheel axle as a circle and the root as a hatched clamp. The
// title and the caption carry the design values in Russian, as the report prints
// them.
//
// Elements a reader of the file may look for: the polylines of class
// "leg-undeformed" and "leg-deflected" (points 1 to 12, in order), the lines of class
// "segment" (segments 2 to 11, each with its stress in a <title>), the linear
// gradient "stress-scale" and the texts of class "legend-tick" that label it.
#pragma once

#include <string>

#include "plot/report_reader.h"

namespace vimtak::plot {

// The complete SVG document, UTF-8.
std::string leg_svg(const LegReport& report);

}  // namespace vimtak::plot
