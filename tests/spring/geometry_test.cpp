// The spring model against the dimensions worked out by hand for the fixed geometry:
// root at (0, 40) cm, wheel end at (67, 4) cm, axle at (75, 0) cm.
#include "spring/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/design_fixture.h"

namespace vimtak::testing {
namespace {

// 30/15 mm thick, 80/60 mm wide: sections that are easy to follow by hand.
constexpr DesignAnswers kTaperedDesign{1, 600, 10, 2, 3, 30, 15, 80, 60};

TEST(Geometry, ChordAndSegmentLengths) {
  const CALCSTATE s = state_with_model(kTaperedDesign);
  EXPECT_NEAR(s.LRES, std::sqrt(67.0 * 67.0 + 36.0 * 36.0), 1e-12);
  EXPECT_NEAR(s.LRES, 76.059, 5e-4);
  // The chord is cut into ten equal parts, which become segments 2 to 11; segment 1 is the axle
  // stub and lies off the chord.
  EXPECT_NEAR(s.DL, s.LRES / 10, 1e-12);
  EXPECT_NEAR(s.DZ[1], std::sqrt(80.0), 1e-12);
  // One tenth of the chord spans 6.7 cm across and 3.6 cm down, so its squared length is 44.89 +
  // 12.96 = 57.85.
  for (int i = 2; i <= 11; ++i) EXPECT_NEAR(s.DZ[i], std::sqrt(57.85), 1e-12) << "segment " << i;
}

TEST(Geometry, UndeformedPointsDivideTheChordEqually) {
  const CALCSTATE s = state_with_model(kTaperedDesign);
  const double x0[] = {75, 67, 60.3, 53.6, 46.9, 40.2, 33.5, 26.8, 20.1, 13.4, 6.7, 0};
  const double y0[] = {0, 4, 7.6, 11.2, 14.8, 18.4, 22, 25.6, 29.2, 32.8, 36.4, 40};
  for (int i = 1; i <= 12; ++i) {
    EXPECT_NEAR(s.X0[i], x0[i - 1], 1e-12) << "point " << i;
    EXPECT_NEAR(s.Y0[i], y0[i - 1], 1e-12) << "point " << i;
    // Compared by bits because a recomputed, slightly rounded shape would already count as a
    // deflection at zero load.
    EXPECT_EQ(s.X[i].bits(), s.X0[i].bits()) << "the current shape starts undeformed";
    EXPECT_EQ(s.Y[i].bits(), s.Y0[i].bits());
  }
  // The root must be exact: a rounding residue within the loop's 1e-12 would pass there, yet make
  // the lever arms measured from the root inexact.
  EXPECT_EQ(s.X0[12].value(), 0.0);
  EXPECT_EQ(s.Y0[12].value(), 40.0);
}

TEST(Geometry, SectionsAreSegmentMeansWithTheRootSectionLast) {
  const CALCSTATE s = state_with_model(kTaperedDesign);
  EXPECT_EQ(s.DEL[2].value(), s.DELK.value());
  EXPECT_EQ(s.B[1].value(), 10.0);
  EXPECT_EQ(s.D[1].value(), 10.0);
  for (int i = 2; i <= 11; ++i) {
    // Segment i has its middle i - 1.5 tenths of the chord from the wheel end: segment 2 is 6 + 2
    // * 0.05 = 6.1 cm wide, segment 11 is 7.9 cm.
    EXPECT_NEAR(s.B[i], 6.0 + 2.0 * (i - 1.5) / 10, 1e-12) << "segment " << i;
    EXPECT_NEAR(s.D[i], 1.5 + 1.5 * (i - 1.5) / 10, 1e-12) << "segment " << i;
  }
  EXPECT_NEAR(s.B[12], 8.0, 1e-12);
  EXPECT_NEAR(s.D[12], 3.0, 1e-12);
}

TEST(Geometry, SecondMomentsAndVolume) {
  const CALCSTATE s = state_with_model(kTaperedDesign);
  // Not width times thickness cubed over 12, which would give 833.3 for the 10 by 10 cm stub.
  EXPECT_EQ(s.JX[1].value(), 1000.0);
  EXPECT_EQ(s.JY[1].value(), 1000.0);
  EXPECT_NEAR(s.JX[2], 6.1 * 1.575 * 1.575 * 1.575 / 12, 1e-12);
  EXPECT_NEAR(s.JX[2], 1.986, 5e-4);
  EXPECT_NEAR(s.JX[12], 18.0, 1e-12);
  // Width and thickness change places for JY: 3 * 8^3 / 12 = 128, against 8 * 3^3 / 12 = 18 for
  // JX.
  EXPECT_NEAR(s.JY[12], 128.0, 1e-12);
  double volume = 0;
  // The stub and the root section, which has no length of its own, add nothing to the volume.
  for (int i = 2; i <= 11; ++i) volume += s.B[i] * s.D[i] * std::sqrt(57.85);
  EXPECT_NEAR(s.V, volume, 1e-9);
  EXPECT_NEAR(s.V, 1216.76, 5e-3);
}

TEST(Geometry, EqualEndsGiveOneSectionEverywhere) {
  const CALCSTATE s = state_with_model({1, 600, 10, 2, 3, 20, 20, 50, 50});
  for (int i = 2; i <= 12; ++i) {
    EXPECT_NEAR(s.B[i], 5.0, 1e-14) << "segment " << i;
    EXPECT_NEAR(s.D[i], 2.0, 1e-14) << "segment " << i;
  }
  EXPECT_NEAR(s.V, 5.0 * 2.0 * 76.0591874, 1e-5);
}

TEST(Geometry, AxleStubKeepsItsSectionWhateverTheInputs) {
  // Zero and negative thicknesses and widths would show at once in the stub's moments if these
  // depended on the answers.
  for (const DesignAnswers& answers : {DesignAnswers{1, 600, 10, 2, 3, 0, 0, 0, 0},
                                       DesignAnswers{0, 900, 12, 3, 1, -20, 5, 70, -3}}) {
    const CALCSTATE s = state_with_model(answers);
    EXPECT_EQ(s.JX[1].value(), 1000.0);
    EXPECT_EQ(s.JY[1].value(), 1000.0);
  }
}

}  // namespace
}  // namespace vimtak::testing
