#include "plot/stress_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vimtak::plot {
namespace {

struct PositionCase {
  double ratio;
  double position;
};

// Logarithmic in the ratio, the reference at the middle: each doubling of the stress
// is a quarter of the scale.
TEST(StressScale, PlacesRatiosOnALogarithmicScaleWithTheReferenceInTheMiddle) {
  const PositionCase cases[] = {
      {1.0, 0.5}, {2.0, 0.75}, {0.5, 0.25}, {4.0, 1.0}, {0.25, 0.0}, {std::sqrt(2.0), 0.625},
      {0.0, 0.0}, {0.1, 0.0},  {9.0, 1.0},  // beyond the ends: the ends
  };
  for (const PositionCase& c : cases) {
    SCOPED_TRACE("ratio " + std::to_string(c.ratio));
    EXPECT_NEAR(scale_position(c.ratio), c.position, 1e-12);
  }
}

struct ColourCase {
  double ratio;
  Rgb colour;
  int tolerance = 0;  // between stops the log leaves the last bit of the position open
};

// The stops at the positions of 1/4, 1/2, 1 (from below and from above), 2 and 4;
// between them each component moves linearly with the position.
TEST(StressScale, ColoursFollowTheStopsWithABreakAtTheReference) {
  const ColourCase cases[] = {
      {0.25, kStressStops[0].colour},
      {0.5, kStressStops[1].colour},
      {1.0, kStressStops[2].colour},  // at the reference: still the cool side
      {1.0000001, kStressStops[3].colour},
      {2.0, kStressStops[4].colour},
      {4.0, kStressStops[5].colour},
      // Halfway between 0x2c4fb8 and 0x1f9ec4: (44+31)/2, (79+158)/2, (184+196)/2.
      {std::sqrt(0.125), {38, 119, 190}, 1},
      // Halfway between 0xd62f1f and 0x67001f.
      {std::sqrt(8.0), {159, 24, 31}, 1},
      {0.0, kStressStops[0].colour},  // no stress
      {100, kStressStops[5].colour},  // beyond the top
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE("ratio " + std::to_string(c.ratio));
    const Rgb colour = ratio_colour(c.ratio);
    EXPECT_NEAR(colour.red, c.colour.red, c.tolerance);
    EXPECT_NEAR(colour.green, c.colour.green, c.tolerance);
    EXPECT_NEAR(colour.blue, c.colour.blue, c.tolerance);
  }
}

// The colour depends on the stress over the reference alone, by magnitude.
TEST(StressScale, ColoursAStressByItsRatioToTheReference) {
  const StressScale steel(80.0);      // 120 / 1.5
  const StressScale aluminium(36.0);  // 54 / 1.5
  EXPECT_EQ(steel.colour(40.0), aluminium.colour(18.0));
  EXPECT_EQ(steel.colour(-120.0), aluminium.colour(54.0));
  EXPECT_EQ(steel.colour(80.0), kStressStops[2].colour);
  EXPECT_NE(steel.colour(40.0), aluminium.colour(40.0));
  EXPECT_DOUBLE_EQ(aluminium.ratio(-54.0), 1.5);
}

TEST(StressScale, WritesColoursAsSvgHex) {
  EXPECT_EQ((Rgb{0x2c, 0x4f, 0xb8}.hex()), "#2c4fb8");
  EXPECT_EQ((Rgb{0, 10, 255}.hex()), "#000aff");
}

}  // namespace
}  // namespace vimtak::plot
