// The colour scale of the stresses, in units of the strength margin.
//
// A segment's colour depends on one number alone: its stress over the reference
// stress, r = |S| / reference, where the reference is the allowable stress SB / F
// (the margin is then 1 / r) or, where a run gives no margin, the ultimate strength
// SB. The scale is logarithmic in r from 1/4 to 4 with the reference at its middle:
// cool colours (blue, cyan, green) up to and including the reference, warm colours
// (amber, red, dark crimson) past it, with a break at the reference itself. Ratios
// beyond either end take the colour of that end.
//
// Within each half each sRGB component changes linearly with the position, just as
// an SVG linear gradient made of the same stops interpolates it (the two stops at
// the middle make the break), so the colour of a segment can be read off the legend.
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

// Stops 0 to 2 make the lower half, 3 to 5 the upper; 2 and 3 both stand at the middle.
inline constexpr std::array<ColourStop, 6> kStressStops{{
    {0.00, {0x2c, 0x4f, 0xb8}},
    {0.25, {0x1f, 0x9e, 0xc4}},
    {0.50, {0x45, 0xb6, 0x49}},
    {0.50, {0xf0, 0xb3, 0x23}},
    {0.75, {0xd6, 0x2f, 0x1f}},
    {1.00, {0x67, 0x00, 0x1f}},
}};

// The ratios at the ends of the scale, and the ones the legend labels.
inline constexpr double kLowestRatio = 0.25;
inline constexpr double kHighestRatio = 4.0;
inline constexpr std::array<double, 5> kTickRatios{0.25, 0.5, 1.0, 2.0, 4.0};

// The place of `ratio` on the scale: 0 at the bottom, 1/2 at the reference, 1 at the top.
double scale_position(double ratio);

// The colour of a stress `ratio` times the reference.
Rgb ratio_colour(double ratio);

class StressScale {
 public:
  // `reference` in kg/mm², above 0.
  explicit StressScale(double reference) : reference_(reference) {}

  double reference() const { return reference_; }
  double ratio(double stress) const;  // |stress| / reference
  Rgb colour(double stress) const { return ratio_colour(ratio(stress)); }

 private:
  double reference_;
};

}  // namespace vimtak::plot
