// Where a point of the spring's plane lands in the picture.
//
// The plane is measured in mm: x horizontal (the report's z columns), y vertical,
// growing upwards. The picture's y grows downwards. A frame maps the one to the
// other with the same scale on both axes, and spans a grid of round steps (1, 2 or
// 5 times a power of ten mm) that holds every point it was made around with at
// least a third of a step to spare on each side.
#pragma once

#include <span>

namespace vimtak::plot {

struct MmPoint {
  double x = 0;
  double y = 0;
};

struct SvgPoint {
  double x = 0;
  double y = 0;
};

// The grid's extent in mm: whole multiples of its step.
struct MmBox {
  double x_min = 0;
  double x_max = 0;
  double y_min = 0;
  double y_max = 0;
};

class DrawingFrame {
 public:
  // The frame around `points`, as large as fits in `max_width` × `max_height` picture
  // units, with the grid's top-left corner at `corner`.
  static DrawingFrame around(std::span<const MmPoint> points, SvgPoint corner, double max_width,
                             double max_height);

  // The same grid and scale with the grid's top-left corner at `corner`.
  DrawingFrame moved_to(SvgPoint corner) const { return {grid_, step_, scale_, corner}; }

  SvgPoint to_svg(MmPoint point) const;
  double scale() const { return scale_; }  // picture units per mm on both axes
  double step() const { return step_; }    // mm between grid lines
  const MmBox& grid() const { return grid_; }
  SvgPoint corner() const { return corner_; }
  double width() const { return (grid_.x_max - grid_.x_min) * scale_; }
  double height() const { return (grid_.y_max - grid_.y_min) * scale_; }

 private:
  DrawingFrame(const MmBox& grid, double step, double scale, SvgPoint corner)
      : grid_(grid), step_(step), scale_(scale), corner_(corner) {}

  MmBox grid_;
  double step_;
  double scale_;
  SvgPoint corner_;
};

}  // namespace vimtak::plot
