// Where a label goes in a picture so that nothing drawn crosses it.
//
// In picture units. What is drawn is given as obstacles: strokes (a straight piece
// of a line with its width; a dashed line counts as solid), discs (a circle with
// half its stroke, or a filled mark) and boxes (texts, the clamp's hatching). A
// label's box meets an obstacle when the two share a point once the box is widened
// by the clearance on every side; a stroke is taken as its centre line widened by
// half its width in every direction, which holds its round caps and joins.
//
// The place chosen is the first of the caller's candidates, in their order, whose
// box lies within the bounds and meets nothing; past them, the free place nearest
// to the first candidate on a lattice over the bounds; where nothing is free, the
// first candidate.
#pragma once

#include <span>
#include <vector>

#include "plot/drawing_frame.h"

namespace vimtak::plot {

struct SvgBox {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  double width() const { return right - left; }
  double height() const { return bottom - top; }
  SvgPoint centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
  SvgBox widened(double by) const { return {left - by, top - by, right + by, bottom + by}; }
  SvgBox moved(double dx, double dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }
  bool holds(const SvgBox& other) const {
    return other.left >= left && other.right <= right && other.top >= top && other.bottom <= bottom;
  }
};

struct Stroke {
  SvgPoint from;
  SvgPoint to;
  double width = 0;
};

struct Disc {
  SvgPoint centre;
  double radius = 0;
};

bool meets(const SvgBox& box, const Stroke& stroke);
bool meets(const SvgBox& box, const Disc& disc);
bool meets(const SvgBox& box, const SvgBox& other);

class Obstacles {
 public:
  void add(const Stroke& stroke) { strokes_.push_back(stroke); }
  void add(const Disc& disc) { discs_.push_back(disc); }
  void add(const SvgBox& box) { boxes_.push_back(box); }
  // Each piece of a line through `points`, in order.
  void add_line(std::span<const SvgPoint> points, double width);

  bool meet(const SvgBox& box) const;

 private:
  std::vector<Stroke> strokes_;
  std::vector<Disc> discs_;
  std::vector<SvgBox> boxes_;
};

// The box of the label's place; `candidates` must not be empty, and all are of one size.
SvgBox place_label(std::span<const SvgBox> candidates, const Obstacles& drawn, const SvgBox& bounds,
                   double clearance);

}  // namespace vimtak::plot
