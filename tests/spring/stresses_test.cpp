// Stresses under the full trial load, checked on a hand-made deflected shape.
#include "spring/stresses.h"

#include <gtest/gtest.h>

#include "core/run_error.h"
#include "support/design_fixture.h"

namespace vimtak::testing {
namespace {

// A record whose deflected shape is the undeformed one, with load 1000 kg.
CALCSTATE loaded_model(const DesignAnswers& answers = kTypicalDesign) {
  CALCSTATE s = state_with_model(answers);
  s.PYMAX = 1000;
  return s;
}

TEST(Stresses, MomentsAndStressesAtEveryPoint) {
  CALCSTATE s = loaded_model();
  STRESSES(s);
  EXPECT_EQ(s.PZMAX.value(), 0.0);
  EXPECT_EQ(s.MPMAX[1].value(), 0.0);
  EXPECT_EQ(s.MPMAXY[1].value(), 0.0);
  EXPECT_EQ(s.S[1].value(), 0.0);
  EXPECT_EQ(s.MSMAX[1].value(), 0.0);
  // At the root: arm 75 cm, section 6 x 2 cm: JX = 4, JY = 36 cm4.
  EXPECT_NEAR(s.MPMAX[12], 75000.0, 1e-9);
  EXPECT_NEAR(s.MPMAXY[12], 18750.0, 1e-9);
  EXPECT_NEAR(s.S[12], 75000.0 / 4.0 * 1.0 / 100, 1e-9);
  EXPECT_NEAR(s.SY[12], 18750.0 / 36.0 * 3.0 / 100, 1e-9);
  for (int i = 2; i <= 12; ++i) {
    EXPECT_EQ(s.MSMAX[i].value(), static_cast<double>(s.SY[i] + s.S[i])) << "point " << i;
    EXPECT_GE(s.SMAXMAX, s.MSMAX[i]) << "point " << i;
  }
}

TEST(Stresses, LargestIsTheCombinedStressNotEitherPart) {
  CALCSTATE s = loaded_model();
  STRESSES(s);
  double largest = 0;
  for (int i = 2; i <= 12; ++i) largest = std::max(largest, s.MSMAX[i].value());
  EXPECT_EQ(s.SMAXMAX.value(), largest);
  EXPECT_GT(s.SMAXMAX, s.S[12]);
}

TEST(Stresses, UsesTheDeflectedLeverArms) {
  CALCSTATE s = loaded_model();
  s.X[1] = s.X[1] + 5.0L;  // the axle moved 5 cm outwards
  STRESSES(s);
  EXPECT_NEAR(s.MPMAX[12], 80000.0, 1e-9);
}

TEST(Stresses, NoPositiveStressLeavesTheLargestAtZero) {
  CALCSTATE s = loaded_model();
  s.PYMAX = -1000;
  STRESSES(s);
  EXPECT_EQ(s.SMAXMAX.value(), 0.0);
  EXPECT_LT(s.MSMAX[12], 0.0);
}

TEST(StressesDeathTest, ZeroSectionStops) {
  struct Case {
    DesignAnswers design;
    double load;
    int code;
  };
  const Case cases[] = {
      {{1, 600, 10, 2, 3, 20, 12, 0, 0}, 1000, 200},  // no width: a moment over 0
      {{1, 600, 10, 2, 3, 20, 12, 0, 0}, 0, 207},     // and no load either: 0 / 0
  };
  for (const Case& c : cases) {
    CALCSTATE s = loaded_model(c.design);
    s.PYMAX = c.load;
    EXPECT_EXIT(
        {
          enable_floating_point_stop();
          STRESSES(s);
        },
        ::testing::ExitedWithCode(c.code), "");
  }
}

}  // namespace
}  // namespace vimtak::testing
