#include "plot/stress_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vimtak::plot {
namespace {

constexpr int kMostSteps = 5;

// The smallest round step that covers `largest` in at most kMostSteps steps.
double round_step(double largest) {
  const double power = std::pow(10.0, std::floor(std::log10(largest / kMostSteps)));
  for (double mantissa : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    if (std::ceil(largest / (mantissa * power)) <= kMostSteps) return mantissa * power;
  }
  return 10.0 * power;
}

int mixed(int from, int to, double fraction) {
  return static_cast<int>(std::lround(from + (to - from) * fraction));
}

}  // namespace

std::string Rgb::hex() const {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", red, green, blue);
  return text;
}

StressScale::StressScale(double largest) {
  // An unstressed leg still gets a scale, from 0 to 1.
  const double reach = largest > 0 && std::isfinite(largest) ? largest : 1.0;
  step_ = round_step(reach);
  top_ = step_ * std::ceil(reach / step_);
}

std::vector<double> StressScale::ticks() const {
  std::vector<double> values;
  const int count = static_cast<int>(std::lround(top_ / step_));
  for (int k = 0; k <= count; ++k) values.push_back(k * step_);
  return values;
}

Rgb StressScale::colour(double stress) const {
  const double t = std::clamp(std::fabs(stress) / top_, 0.0, 1.0);
  std::size_t upper = 1;
  while (upper + 1 < kStressStops.size() && kStressStops[upper].offset < t) ++upper;
  const ColourStop& a = kStressStops[upper - 1];
  const ColourStop& b = kStressStops[upper];
  const double fraction = (t - a.offset) / (b.offset - a.offset);
  return {mixed(a.colour.red, b.colour.red, fraction),
          mixed(a.colour.green, b.colour.green, fraction),
          mixed(a.colour.blue, b.colour.blue, fraction)};
}

}  // namespace vimtak::plot
