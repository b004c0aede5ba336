#include "plot/stress_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vimtak::plot {
namespace {

struct RangeCase {
  double largest;
  double step;
  double top;
};

// A round step (1, 2, 2.5 or 5 times a power of ten), at most five of them.
TEST(StressScale, ReachesTheLargestStressInAtMostFiveRoundSteps) {
  const RangeCase cases[] = {
      {164.1, 50, 200},  // 25 would take seven steps
      {119.4, 25, 125}, {125.0, 25, 125},  {125.1, 50, 150}, {30.8, 10, 40}, {5.0, 1, 5},
      {0.73, 0.2, 0.8}, {1200, 250, 1250}, {0.0, 0.2, 1.0},  // an unstressed leg still gets a scale
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE("largest " + std::to_string(c.largest));
    const StressScale scale(c.largest);
    EXPECT_DOUBLE_EQ(scale.step(), c.step);
    EXPECT_DOUBLE_EQ(scale.top(), c.top);
  }
}

TEST(StressScale, TicksRunFromZeroToTheTopByTheStep) {
  const StressScale scale(164.1);
  const std::vector<double> expected{0, 50, 100, 150, 200};
  EXPECT_EQ(scale.ticks(), expected);
  EXPECT_EQ(StressScale(0.73).ticks().size(), 5u);
}

struct ColourCase {
  double stress;
  Rgb colour;
};

// On the scale 0..200: the stops at 0, 50, 100, 150, 200, and between them each
// component moves linearly.
TEST(StressScale, ColoursFollowTheStopsLinearly) {
  const StressScale scale(200);
  const ColourCase cases[] = {
      {0, kStressStops[0].colour},
      {50, kStressStops[1].colour},
      {100, kStressStops[2].colour},
      {150, kStressStops[3].colour},
      {200, kStressStops[4].colour},
      // Halfway between 0x2c4fb8 and 0x1f9ec4: (44+31)/2, (79+158)/2, (184+196)/2.
      {25, {38, 119, 190}},
      // A fifth of the way from 0x45b649 to 0xf0b323: 69+0.2*171, 182-0.2*3, 73-0.2*38.
      {110, {103, 181, 65}},
      {-150, kStressStops[3].colour},  // by magnitude
      {260, kStressStops[4].colour},   // beyond the top
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE("stress " + std::to_string(c.stress));
    EXPECT_EQ(scale.colour(c.stress), c.colour);
  }
}

TEST(StressScale, WritesColoursAsSvgHex) {
  EXPECT_EQ((Rgb{0x2c, 0x4f, 0xb8}.hex()), "#2c4fb8");
  EXPECT_EQ((Rgb{0, 10, 255}.hex()), "#000aff");
}

}  // namespace
}  // namespace vimtak::plot
