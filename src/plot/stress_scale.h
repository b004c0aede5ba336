// The colour scale of the stresses: one continuous ramp from 0 kg/mm² (blue) through
// cyan, green and amber to a round upper value (red), with the tick values the
// legend labels.
//
// Between two stops each sRGB component changes linearly, just as an SVG linear
// gradient made of the same stops interpolates it, so the colour of a segment can
// be read off the legend. Stresses are taken by magnitude; magnitudes above the top
// of the scale get its top colour.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace vimtak::plot {

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;

  std::string hex() const;  // "#rrggbb"
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct ColourStop {
  double offset;  // 0 at the bottom of the scale, 1 at its top
  Rgb colour;
};

inline constexpr std::array<ColourStop, 5> kStressStops{{
    {0.00, {0x2c, 0x4f, 0xb8}},
    {0.25, {0x1f, 0x9e, 0xc4}},
    {0.50, {0x45, 0xb6, 0x49}},
    {0.75, {0xf0, 0xb3, 0x23}},
    {1.00, {0xd6, 0x2f, 0x1f}},
}};

class StressScale {
 public:
  // A scale from 0 to the smallest multiple of a round step (1, 2, 2.5 or 5 times a
  // power of ten) that reaches `largest` in at most five steps.
  explicit StressScale(double largest);

  double top() const { return top_; }
  double step() const { return step_; }
  // 0, step, 2 step, ..., top.
  std::vector<double> ticks() const;
  Rgb colour(double stress) const;

 private:
  double top_;
  double step_;
};

}  // namespace vimtak::plot
