// The picture of a leg as an SVG document, and a sheet of several legs side by side.
//
// In the spring's plane, in mm, with equal scales on both axes over a light grid
// with labelled axes: the deflected leg solid, every segment of the spring proper
// coloured by the larger |Smax| of its two ends over the reference stress (see
// stress_scale.h), the axle stub plain, the undeformed leg dashed above it, the
// points numbered 1 to 12, the wheel axle as a circle with the wheel load as an
// arrow at it, the root as a hatched clamp, and any overlays. Below the leg a table
// of the design: the nine answers and the results, as their source prints them.
// Beside it the legend: the colour scale with the reference stress marked, and the
// key of the line styles. Texts are Russian.
//
// On a sheet of several legs every panel has the same grid and the same scale (a
// millimetre is the same length in each) and the same colour scale, under one
// legend; the kg/mm² column of the legend is shown when all legs share one
// reference stress.
//
// Elements a reader of the file may look for: the polylines of class
// "leg-undeformed" and "leg-deflected" (points 1 to 12, in order), the lines of class
// "segment" (segments 2 to 11, each with its stress in a <title>), the group
// "wheel-load" (the arrow, its tip at the axle) and its "wheel-load-label", the
// polylines of class "overlay", the texts of class "design-value" (a `data-name`
// for the quantity, the number as printed in a <tspan> of class "printed"), the
// linear gradient "stress-scale", the legend's texts of class "legend-tick" (margin)
// and "legend-stress" (kg/mm²) and its line "legend-allowable" at the reference.
// Each panel is a group of class "panel".
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "plot/leg_picture.h"
#include "plot/report_reader.h"

namespace vimtak::plot {

// The complete SVG document, UTF-8: one leg, under its own title.
std::string leg_svg(const LegPicture& picture);
std::string leg_svg(const LegReport& report);

// The complete SVG document of one panel per picture, in order, in rows of two.
std::string sheet_svg(std::span<const LegPicture> pictures, std::string_view title);

}  // namespace vimtak::plot
