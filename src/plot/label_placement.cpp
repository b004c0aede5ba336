/*
 * Tests label boxes against what is drawn and picks a place for a label. The meets overloads
 * handle one obstacle each, Obstacles::meet asks them about its three lists, and place_label uses
 * that answer first for the caller's candidates and then for a lattice over the bounds. Touching
 * counts as meeting throughout.
 */
#include "plot/label_placement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vimtak::plot {
namespace {

// The spacing of the lattice searched past the candidates.
constexpr double kLatticeStep = 4;

bool inside(const SvgBox& box, SvgPoint p) {
  return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
}

// Whether the segment from `a` to `b` has a point in `box` (Liang–Barsky clipping:
// the part of the segment's parameter range inside each of the four half-planes).
bool segment_meets(const SvgBox& box, SvgPoint a, SvgPoint b) {
  // The parameter t runs from 0 at a to 1 at b. Sides the segment enters through raise enter,
  // sides it leaves through lower leave, and once they cross no part is inside. From x = 0 to 10
  // with a box from 4 to 6, t lies between 0.4 and 0.6.
  double enter = 0;
  double leave = 1;
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;  // parallel to that side and outside it
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0)
      enter = std::max(enter, t);
    else
      leave = std::min(leave, t);
    if (enter > leave) return false;
  }
  return true;
}

}  // namespace

bool meets(const SvgBox& box, const Stroke& stroke) {
  const SvgBox reach = box.widened(stroke.width / 2);
  return inside(reach, stroke.from) || inside(reach, stroke.to) ||
         segment_meets(reach, stroke.from, stroke.to);
}

bool meets(const SvgBox& box, const Disc& disc) {
  // Clamping the centre to the box gives the box's point nearest to it, or the centre itself when
  // it lies inside, where the distance is 0.
  const double x = std::clamp(disc.centre.x, box.left, box.right);
  const double y = std::clamp(disc.centre.y, box.top, box.bottom);
  return std::hypot(disc.centre.x - x, disc.centre.y - y) <= disc.radius;
}

bool meets(const SvgBox& box, const SvgBox& other) {
  return box.left <= other.right && other.left <= box.right && box.top <= other.bottom &&
         other.top <= box.bottom;
}

void Obstacles::add_line(std::span<const SvgPoint> points, double width) {
  // Fewer than two points add nothing.
  for (std::size_t k = 1; k < points.size(); ++k) add(Stroke{points[k - 1], points[k], width});
}

bool Obstacles::meet(const SvgBox& box) const {
  return std::any_of(strokes_.begin(), strokes_.end(),
                     [&](const Stroke& s) { return meets(box, s); }) ||
         std::any_of(discs_.begin(), discs_.end(), [&](const Disc& d) { return meets(box, d); }) ||
         std::any_of(boxes_.begin(), boxes_.end(), [&](const SvgBox& b) { return meets(box, b); });
}

SvgBox place_label(std::span<const SvgBox> candidates, const Obstacles& drawn, const SvgBox& bounds,
                   double clearance) {
  const auto free = [&](const SvgBox& box) {
    // The clearance is kept from obstacles but not from the bounds, which the unwidened box may
    // touch.
    return bounds.holds(box) && !drawn.meet(box.widened(clearance));
  };
  for (const SvgBox& box : candidates) {
    if (free(box)) return box;
  }
  // The lattice boxes take their size from the first candidate, and it is also the answer when no
  // place is free.
  const SvgBox& first = candidates.front();
  const SvgPoint wanted = first.centre();
  double nearest = std::numeric_limits<double>::infinity();
  SvgBox chosen = first;
  for (double left = bounds.left; left + first.width() <= bounds.right; left += kLatticeStep) {
    for (double top = bounds.top; top + first.height() <= bounds.bottom; top += kLatticeStep) {
      const SvgBox box{left, top, left + first.width(), top + first.height()};
      const double distance = std::hypot(box.centre().x - wanted.x, box.centre().y - wanted.y);
      // The cheap distance test runs first and spares most obstacle tests once a near place is
      // known. On equal distances the earlier place stays.
      if (distance < nearest && free(box)) {
        nearest = distance;
        chosen = box;
      }
    }
  }
  return chosen;
}

}  // namespace vimtak::plot
