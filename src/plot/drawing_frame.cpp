/*
 * Builds a frame in three steps: the bounds of the points, a round step for the larger extent, and
 * a grid of whole steps around them. The smaller of the two possible scales is used, so the grid
 * fits both limits.
 */
#include "plot/drawing_frame.h"

#include <algorithm>
#include <cmath>

namespace vimtak::plot {
namespace {

constexpr double kMostGridSteps = 10;
constexpr double kSpareSteps = 1.0 / 3.0;

// The points must not be empty, since the first one seeds the box.
MmBox bounds(std::span<const MmPoint> points) {
  MmBox box{points.front().x, points.front().x, points.front().y, points.front().y};
  for (const MmPoint& p : points) {
    box.x_min = std::min(box.x_min, p.x);
    box.x_max = std::max(box.x_max, p.x);
    box.y_min = std::min(box.y_min, p.y);
    box.y_max = std::max(box.y_max, p.y);
  }
  return box;
}

// The smallest of 1, 2, 5 times a power of ten that spans `extent` in at most
// kMostGridSteps steps.
double grid_step(double extent) {
  // A smaller extent, even zero for a single point, counts as 1 mm, which keeps the logarithm
  // finite.
  const double reach = std::max(extent, 1.0);
  const double power = std::pow(10.0, std::floor(std::log10(reach / kMostGridSteps)));
  for (double mantissa : {1.0, 2.0, 5.0}) {
    if (reach / (mantissa * power) <= kMostGridSteps) return mantissa * power;
  }
  // For 730 mm the power is 10 and steps of 50 still give 14.6, so the step becomes 100.
  return 10.0 * power;
}

MmBox grid_around(const MmBox& box, double step) {
  // With a step of 100, the range 0 to 730 becomes -100 to 800.
  const double spare = kSpareSteps * step;
  return {
      std::floor((box.x_min - spare) / step) * step, std::ceil((box.x_max + spare) / step) * step,
      std::floor((box.y_min - spare) / step) * step, std::ceil((box.y_max + spare) / step) * step};
}

}  // namespace

DrawingFrame DrawingFrame::around(std::span<const MmPoint> points, SvgPoint corner,
                                  double max_width, double max_height) {
  const MmBox box = bounds(points);
  const double step = grid_step(std::max(box.x_max - box.x_min, box.y_max - box.y_min));
  const MmBox grid = grid_around(box, step);
  const double scale =
      std::min(max_width / (grid.x_max - grid.x_min), max_height / (grid.y_max - grid.y_min));
  return DrawingFrame(grid, step, scale, corner);
}

SvgPoint DrawingFrame::to_svg(MmPoint point) const {
  return {corner_.x + (point.x - grid_.x_min) * scale_,
          corner_.y + (grid_.y_max - point.y) * scale_};
}

}  // namespace vimtak::plot
