/*
 * Maps a stress to a colour in three steps: its ratio to the reference, the ratio's place on a
 * logarithmic scale, and a linear mix of the two stops around that place.
 */
#include "plot/stress_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vimtak::plot {
namespace {

int mixed(int from, int to, double fraction) {
  return static_cast<int>(std::lround(from + (to - from) * fraction));
}

Rgb mixed(const ColourStop& a, const ColourStop& b, double position) {
  // The two stops must have different offsets, or this divides by zero.
  const double fraction = (position - a.offset) / (b.offset - a.offset);
  return {mixed(a.colour.red, b.colour.red, fraction),
          mixed(a.colour.green, b.colour.green, fraction),
          mixed(a.colour.blue, b.colour.blue, fraction)};
}

}  // namespace

std::string Rgb::hex() const {
  // Seven characters and the terminating null, which fits only while each component is within 0 to
  // 255.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", red, green, blue);
  return text;
}

double scale_position(double ratio) {
  // Written as a negation so that NaN lands here too.
  if (!(ratio > kLowestRatio)) return 0;  // also 0 and below
  if (ratio >= kHighestRatio) return 1;
  // Ratio 2 gives 0.5 + ln 2 / (2 ln 4) = 0.75. The lower end meets 0 because 1/4 is the
  // reciprocal of 4.
  return 0.5 + std::log(ratio) / (2 * std::log(kHighestRatio));
}

Rgb ratio_colour(double ratio) {
  const double position = scale_position(ratio);
  // Up to the reference the lower half's stops, beyond it the upper half's.
  const std::size_t first = ratio > 1 ? 3 : 0;
  // Stops 2 and 3, which share an offset, are never paired: ratio 1 ends on stop 2, anything above
  // starts from stop 3.
  const std::size_t upper = position > kStressStops[first + 1].offset ? first + 2 : first + 1;
  return mixed(kStressStops[upper - 1], kStressStops[upper], position);
}

double StressScale::ratio(double stress) const {
  return std::fabs(stress) / reference_;
}

}  // namespace vimtak::plot
