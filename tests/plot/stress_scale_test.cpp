#include "plot/stress_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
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

// The scale as the legend presents it, written out rather than taken from the stops
// themselves: steel's allowable stress 120 / 1.5 = 80 kg/mm² stands at the middle, and a
// segment's margin [σ]/|Smax| gives these colours. A stop moved by one unit of one
// component, or the middle moved, changes a row.
struct StatedColour {
  const char* what;
  double margin;    // [σ]/|Smax|
  const char* hex;  // the colour of the segment
};

void PrintTo(const StatedColour& c, std::ostream* out) {
  *out << c.what;
}

constexpr double kSteelAllowable = 120.0 / 1.5;

const StatedColour kStatedColours[] = {
    {"margin 4 and above: blue", 4, "#2c4fb8"},
    {"margin 8: as 4", 8, "#2c4fb8"},
    {"margin 2: cyan", 2, "#1f9ec4"},
    {"margin 1, the allowable itself: green", 1, "#45b649"},
    {"just past the allowable: amber", 80.0 / 80.01, "#f0b323"},
    {"margin 0.5: red", 0.5, "#d62f1f"},
    {"margin 0.25 and below: dark crimson", 0.25, "#67001f"},
    {"no stress: as margin 4", std::numeric_limits<double>::infinity(), "#2c4fb8"},
    // A sixteenth of the way up, a quarter of the way from blue to cyan:
    // 44 - 13/4, 79 + 79/4, 184 + 12/4.
    {"margin 2^1.75", std::exp2(1.75), "#2963bb"},
    // Halfway from amber to red: (240 + 214)/2, (179 + 47)/2, (35 + 31)/2.
    {"margin 1/sqrt(2)", 1 / std::sqrt(2.0), "#e37121"},
};

class StatedStressColours : public ::testing::TestWithParam<StatedColour> {};

TEST_P(StatedStressColours, AMarginGivesItsStatedColour) {
  const StressScale steel(kSteelAllowable);
  const double stress = kSteelAllowable / GetParam().margin;
  EXPECT_EQ(steel.colour(stress).hex(), GetParam().hex);
  EXPECT_EQ(steel.colour(-stress).hex(), GetParam().hex) << "by magnitude";
}

INSTANTIATE_TEST_SUITE_P(Margins, StatedStressColours, ::testing::ValuesIn(kStatedColours));

// The reference at the scale's middle, and each halving of the margin a quarter of it.
TEST(StressScale, TheAllowableStandsAtTheMiddleOfTheScale) {
  const StressScale steel(kSteelAllowable);
  EXPECT_EQ(steel.ratio(80.0), 1.0);
  EXPECT_EQ(scale_position(steel.ratio(80.0)), 0.5);
  EXPECT_EQ(scale_position(steel.ratio(40.0)), 0.25);
  EXPECT_EQ(scale_position(steel.ratio(160.0)), 0.75);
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
