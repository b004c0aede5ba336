// Random designs, legs of one's own and trial loads for the tests that compare the program's
// analysis and search with the loop as written, record against record.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "support/design_fixture.h"

namespace vimtak::testing {

class RandomDesigns {
 public:
  explicit RandomDesigns(std::uint64_t seed) : random_(seed) {}

  // Any of the six materials and either landing case; weights, areas and pressures
  // over the whole range of light aircraft and beyond; now and then a negative
  // weight, and negative thicknesses and widths at either end.
  DesignAnswers design() {
    DesignAnswers d;
    d.prpos = static_cast<std::int16_t>(uniform(0, 2) < 1 ? 0 : 1);
    d.gs = uniform(100, 3000) * sign(0.05);
    d.skr = uniform(4, 25);
    d.po = uniform(0.3, 8);
    d.parmat = static_cast<std::int16_t>(1 + static_cast<int>(uniform(0, 6)) % 6);
    d.deln = uniform(4, 45) * sign(0.1);
    d.delk = uniform(3, 45) * sign(0.1);
    d.bn = uniform(15, 150) * sign(0.1);
    d.bk = uniform(10, 150) * sign(0.1);
    return d;
  }

  // A leg of one's own: the root anywhere from 300 mm before the program's to 300 mm
  // beyond it (so almost never at x = 0, where the unit-load moments are the points'
  // own abscissae), high or low, the wheel end and the axle beyond it, the axle stub
  // now and then vertical; in a third of them a material of one's own as well.
  DesignOverrides own_leg() {
    DesignOverrides o;
    o.xn = uniform(-300, 300);
    o.yn = uniform(150, 700);
    o.xk = *o.xn + uniform(300, 900);
    o.yk = uniform(-50, 200);
    o.xkol = *o.xk + (uniform(0, 1) < 0.1 ? 0 : uniform(20, 200));
    o.ykol = uniform(-60, 60);
    if (uniform(0, 3) < 1) {
      o.e = uniform(3000, 25000);
      o.sb = uniform(40, 200);
      o.gam = uniform(1.5, 9);
    }
    return o;
  }

  // A trial load from a hundredth of a kilogram to thirty tonnes, a fifth of them
  // negative: light loads bend the spring almost linearly, heavy ones fold it over.
  double load() { return std::exp(uniform(std::log(0.01), std::log(30000.0))) * sign(0.2); }

 private:
  double uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
  double sign(double negative_share) { return uniform(0, 1) < negative_share ? -1 : 1; }

  std::mt19937_64 random_;
};

// The nine answers of a design, for a failure message.
inline std::string describe(const DesignAnswers& d) {
  return "design " + std::to_string(d.prpos) + " " + std::to_string(d.gs) + " " +
         std::to_string(d.skr) + " " + std::to_string(d.po) + " " + std::to_string(d.parmat) + " " +
         std::to_string(d.deln) + " " + std::to_string(d.delk) + " " + std::to_string(d.bn) + " " +
         std::to_string(d.bk);
}

// A leg of one's own, for a failure message.
inline std::string describe(const DesignOverrides& o) {
  std::string text = "leg";
  for (const OverrideInput& input : kOverrideInputs) {
    if (o.*input.value)
      text += " " + std::string(input.name) + "=" + std::to_string(*(o.*input.value));
  }
  return text;
}

}  // namespace vimtak::testing
