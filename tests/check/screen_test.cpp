// The airworthiness screen: each rule on a design that meets it and on one that does
// not, its numbers recomputed from their definitions.
#include "check/screen.h"

#include <gtest/gtest.h>

#include <cmath>

#include "check/check_design.h"
#include "check_fixture.h"
#include "support/design_fixture.h"

namespace vimtak::check {
namespace {

using testing::check_of;

// 550 kg on 20 m2: 0.51 (550 x 9.81 / 20)^(1/4) = 2.067 m/s, below the band.
constexpr DesignAnswers kLightWingLoading{1, 550, 20, 2.5, 1, 29, 24, 90, 70};
// 1500 kg on 6 m2: 3.58 m/s, above it.
constexpr DesignAnswers kHeavyWingLoading{1, 1500, 6, 6, 3, 30, 20, 80, 60};

TEST(Screen, DescentVelocityWithinBelowAndAboveTheRulesBand) {
  const Screen inside = check_of(vimtak::testing::kTypicalDesign).screen;
  EXPECT_EQ(inside.band, VelocityBand::Inside);
  EXPECT_TRUE(inside.velocity_met());
  EXPECT_EQ(inside.clamped_velocity, inside.descent_velocity);
  EXPECT_NEAR(inside.descent_velocity, 0.51 * std::pow(600 * 9.81 / 10, 0.25), 1e-12);

  const Screen below = check_of(kLightWingLoading).screen;
  EXPECT_EQ(below.band, VelocityBand::Below);
  EXPECT_FALSE(below.velocity_met());
  EXPECT_NEAR(below.descent_velocity, 2.067, 1e-3);
  EXPECT_EQ(below.clamped_velocity, 2.13);
  // The design load is solved with the clamped velocity, for the landing case chosen.
  ASSERT_EQ(below.design.end, BalanceEnd::Solved);
  EXPECT_EQ(below.design.state->VY.value(), 2.13);

  const Screen above = check_of(kHeavyWingLoading).screen;
  EXPECT_EQ(above.band, VelocityBand::Above);
  EXPECT_TRUE(above.velocity_met());  // the rules need not exceed 3.05 m/s
  EXPECT_EQ(above.clamped_velocity, 3.05);
  ASSERT_EQ(above.design.end, BalanceEnd::Solved);
  EXPECT_EQ(above.design.state->VY.value(), 3.05);
}

TEST(Screen, GroundReactionAndInertiaFactorsOfTheExactDesignLoad) {
  const CheckReport typical = check_of(vimtak::testing::kTypicalDesign);
  const Screen& met = typical.screen;
  // Within the band the screen's design load is the exact balance itself.
  EXPECT_EQ(met.design.load, typical.exact_balanced.load);
  EXPECT_NEAR(met.ground_reaction, 2 * met.design.load / 600, 1e-12);
  EXPECT_NEAR(met.inertia_factor, met.ground_reaction + 2.0 / 3.0, 1e-12);
  EXPECT_GE(met.ground_reaction, 2.0);
  EXPECT_GE(met.inertia_factor, 2.67);
  EXPECT_TRUE(met.ground_reaction_met());
  EXPECT_TRUE(met.inertia_met());

  const Screen soft = check_of(testing::kNotConverged).screen;
  EXPECT_LT(soft.ground_reaction, 2.0);
  EXPECT_LT(soft.inertia_factor, 2.67);
  EXPECT_FALSE(soft.ground_reaction_met());
  EXPECT_FALSE(soft.inertia_met());
}

TEST(Screen, ReserveEnergyAtOnePointTwoTimesTheVelocityWithLiftEqualToWeight) {
  const Screen fails = check_of(vimtak::testing::kTypicalDesign).screen;
  ASSERT_EQ(fails.reserve.end, BalanceEnd::Solved);
  const CALCSTATE& r = *fails.reserve.state;
  // The normative energy of the reserve case: (1.2 v)^2 M / 2, no travel term.
  const double v = 1.2 * fails.clamped_velocity;
  EXPECT_NEAR(r.WPOS.value(), v * 600 * v / 2, 1e-9);
  EXPECT_EQ(r.L.value(), 1.0);
  EXPECT_NEAR(r.WST.value() / r.WPOS.value(), 1.0, 1e-9);
  EXPECT_EQ(fails.reserve_stress, r.SMAXMAX.value());
  EXPECT_EQ(fails.strength, 120.0);
  EXPECT_GT(fails.reserve_stress, fails.strength);
  EXPECT_FALSE(fails.reserve_met());

  const Screen holds = check_of(testing::kFirstTrialBelowNorm).screen;
  ASSERT_EQ(holds.reserve.end, BalanceEnd::Solved);
  EXPECT_LE(holds.reserve_stress, holds.strength);
  EXPECT_TRUE(holds.reserve_met());
}

TEST(Remarks, SayWhatTheMethodGivesThatTheExactBeamDoesNotShare) {
  EXPECT_TRUE(check_of(vimtak::testing::kTypicalDesign).remarks.empty());

  const CheckReport folds = check_of(testing::kFoldsOver);
  ASSERT_EQ(folds.run.ending, Ending::FoldOver);
  ASSERT_TRUE(folds.exact);
  ASSERT_FALSE(folds.remarks.empty());
  EXPECT_NE(folds.remarks[0].find("folds over under 5800.0 kg (trial 1); the exact beam carries "
                                  "that load"),
            std::string::npos)
      << folds.remarks[0];

  const CheckReport gives_up = check_of(testing::kNotConverged);
  ASSERT_EQ(gives_up.run.ending, Ending::NotConverged);
  ASSERT_EQ(gives_up.exact_balanced.end, BalanceEnd::Solved);
  ASSERT_EQ(gives_up.remarks.size(), 1u);
  EXPECT_NE(gives_up.remarks[0].find("gives up after 150 trials; the exact balance has a "
                                     "solution at"),
            std::string::npos)
      << gives_up.remarks[0];

  // The reverse: an accepted load without an exact balance, a load the exact beam
  // cannot carry.
  CheckReport reverse = check_of(vimtak::testing::kTypicalDesign);
  reverse.exact_balanced = BalanceSolution{};
  reverse.exact.reset();
  const std::vector<std::string> said = remarks_of(reverse);
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[0], "The method carries 733.1 kg, but the exact beam finds no shape under it.");
  EXPECT_EQ(said[1], "The method accepts 733.1 kg, but the exact balance has no solution.");
}

}  // namespace
}  // namespace vimtak::check
