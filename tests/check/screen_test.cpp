// The airworthiness screen: each rule on a design that meets it and on one that does
// not, its numbers recomputed from their definitions.
#include "check/screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "check/check_design.h"
#include "check/check_output.h"
#include "check_fixture.h"
#include "support/design_fixture.h"

namespace vimtak::check {
namespace {

using testing::check_of;

// 550 kg on 20 m2: 0.51 (550 x 9.81 / 20)^(1/4) = 2.067 m/s, below the band.
constexpr DesignAnswers kLightWingLoading{1, 550, 20, 2.5, 1, 29, 24, 90, 70};
// 1500 kg on 6 m2: 3.58 m/s, above it.
constexpr DesignAnswers kHeavyWingLoading{1, 1500, 6, 6, 3, 30, 20, 80, 60};

// The rules' drop height and its velocity, in the units the rules state them.
TEST(LandingRules, DropHeightFromTheWingLoadingAndItsVelocity) {
  // 600 kg on 10 m2: 1322.77 lb on 107.639 ft2, 12.289 lb/ft2.
  EXPECT_NEAR(wing_loading_lb_ft2(600, 10), 600 / 0.45359237 / (10 / (0.3048 * 0.3048)), 1e-12);
  EXPECT_NEAR(rule_drop_height_in(600, 10), 3.6 * std::sqrt(12.28903), 1e-4);
  // The band's ends: 9.2 in is 0.23368 m, 18.7 in 0.47498 m.
  EXPECT_NEAR(drop_velocity(9.2), std::sqrt(2 * 9.81 * 0.23368), 1e-12);
  EXPECT_NEAR(drop_velocity(18.7), std::sqrt(2 * 9.81 * 0.47498), 1e-12);
  EXPECT_NEAR(drop_velocity(9.2), 2.141, 5e-4);
  EXPECT_NEAR(drop_velocity(18.7), 3.053, 5e-4);
  EXPECT_EQ(limit_drop_height_in(550, 20), 9.2);   // 8.54 in, below the band
  EXPECT_EQ(limit_drop_height_in(1500, 6), 18.7);  // 26.7 in, above it
  EXPECT_NEAR(limit_drop_height_in(600, 10), 12.62, 5e-3);
}

// Each limit of the screen at the limit itself, just below and just above it.
struct Boundary {
  const char* rule;
  double value;
  bool met;
};

double below(double limit) {
  return std::nextafter(limit, -INFINITY);
}
double above(double limit) {
  return std::nextafter(limit, INFINITY);
}

TEST(Screen, EachLimitHoldsAtTheLimitItself) {
  // The rules' drop height against 9.2 to 18.7 inches ("met": within the band).
  const Boundary heights[] = {
      {"9.2 in", 9.2, true},
      {"just below 9.2 in", below(9.2), false},
      {"just above 9.2 in", above(9.2), true},
      {"18.7 in", 18.7, true},
      {"just below 18.7 in", below(18.7), true},
      {"just above 18.7 in", above(18.7), false},
  };
  for (const Boundary& b : heights)
    EXPECT_EQ(band_of(b.value) == VelocityBand::Inside, b.met) << b.rule;
  EXPECT_EQ(band_of(below(9.2)), VelocityBand::Below);
  EXPECT_EQ(band_of(above(18.7)), VelocityBand::Above);

  Screen sc;
  sc.design.end = BalanceEnd::Solved;
  sc.reserve.end = BalanceEnd::Solved;
  // The method's velocity against the rules' (here that of the 9.2 in drop).
  sc.clamped_velocity = drop_velocity(9.2);
  const Boundary velocities[] = {
      {"the rules' velocity", sc.clamped_velocity, true},
      {"just below it", below(sc.clamped_velocity), false},
      {"just above it", above(sc.clamped_velocity), true},
  };
  for (const Boundary& b : velocities) {
    sc.descent_velocity = b.value;
    EXPECT_EQ(sc.velocity_met(), b.met) << b.rule;
  }
  const Boundary reactions[] = {
      {"2.0", 2.0, true},
      {"just below 2.0", below(2.0), false},
      {"just above 2.0", above(2.0), true},
      {"1.99", 1.99, false},
  };
  for (const Boundary& b : reactions) {
    sc.ground_reaction = b.value;
    EXPECT_EQ(sc.ground_reaction_met(), b.met) << b.rule;
  }
  const Boundary inertia[] = {
      {"2.67", 2.67, true},
      {"just below 2.67", below(2.67), false},
      {"just above 2.67", above(2.67), true},
      {"2.70", 2.70, true},
      {"2.66", 2.66, false},
  };
  for (const Boundary& b : inertia) {
    sc.inertia_factor = b.value;
    EXPECT_EQ(sc.inertia_met(), b.met) << b.rule;
  }
  sc.strength = 120;
  const Boundary stresses[] = {
      {"the strength", 120, true},
      {"just below it", below(120), true},
      {"just above it", above(120), false},
  };
  for (const Boundary& b : stresses) {
    sc.reserve_stress = b.value;
    EXPECT_EQ(sc.reserve_met(), b.met) << b.rule;
  }
  // No balance, no verdict but "not met".
  sc.design.end = BalanceEnd::NoBracket;
  sc.reserve.end = BalanceEnd::NoBracket;
  sc.ground_reaction = sc.inertia_factor = 100;
  sc.reserve_stress = 0;
  EXPECT_FALSE(sc.ground_reaction_met());
  EXPECT_FALSE(sc.inertia_met());
  EXPECT_FALSE(sc.reserve_met());
}

TEST(Screen, DescentVelocityWithinBelowAndAboveTheRulesBand) {
  const Screen inside = check_of(vimtak::testing::kTypicalDesign).screen;
  EXPECT_EQ(inside.band, VelocityBand::Inside);
  EXPECT_TRUE(inside.velocity_met());
  EXPECT_NEAR(inside.descent_velocity, 0.51 * std::pow(600 * 9.81 / 10, 0.25), 1e-12);
  // The rules' velocity within the band: (2 g 3.6 in)^(1/2) (lb/ft2 per N/m2)^(1/4)
  // (Mg/S)^(1/4) = 0.50914 (Mg/S)^(1/4), 0.17 % below the method's 0.51.
  EXPECT_EQ(inside.drop_height, inside.rule_height);
  const double coefficient =
      std::sqrt(2 * 9.81 * 3.6 * 0.0254) * std::pow(0.3048 * 0.3048 / 0.45359237 / 9.81, 0.25);
  EXPECT_NEAR(coefficient, 0.50914, 1e-5);
  EXPECT_NEAR(inside.clamped_velocity / inside.descent_velocity, coefficient / 0.51, 1e-12);
  ASSERT_EQ(inside.design.end, BalanceEnd::Solved);
  EXPECT_EQ(inside.design.state->VY.value(), inside.clamped_velocity);

  const Screen below_band = check_of(kLightWingLoading).screen;
  EXPECT_EQ(below_band.band, VelocityBand::Below);
  EXPECT_FALSE(below_band.velocity_met());
  EXPECT_NEAR(below_band.descent_velocity, 2.067, 1e-3);
  EXPECT_EQ(below_band.drop_height, 9.2);
  EXPECT_EQ(below_band.clamped_velocity, drop_velocity(9.2));
  // The design load is solved with the rules' velocity, for the landing case chosen.
  ASSERT_EQ(below_band.design.end, BalanceEnd::Solved);
  EXPECT_EQ(below_band.design.state->VY.value(), drop_velocity(9.2));

  const Screen above_band = check_of(kHeavyWingLoading).screen;
  EXPECT_EQ(above_band.band, VelocityBand::Above);
  EXPECT_TRUE(above_band.velocity_met());  // the rules need not exceed the 18.7 in drop
  EXPECT_EQ(above_band.clamped_velocity, drop_velocity(18.7));
  ASSERT_EQ(above_band.design.end, BalanceEnd::Solved);
  EXPECT_EQ(above_band.design.state->VY.value(), drop_velocity(18.7));
}

TEST(Screen, GroundReactionAndInertiaFactorsOfTheExactDesignLoad) {
  const CheckReport typical = check_of(vimtak::testing::kTypicalDesign);
  const Screen& met = typical.screen;
  EXPECT_EQ(met.design_case, DesignCase::Limit);
  // The rules' velocity lies 0.16 % below the method's: the load a little below the
  // exact balance at the method's velocity.
  EXPECT_LT(met.design.load, typical.exact_balanced.load);
  EXPECT_GT(met.design.load, 0.99 * typical.exact_balanced.load);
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

// In the maximum-work case the design's own landing is the reserve: what its design
// balance solves is the reserve load, at 1.2 x the rules' velocity with lift equal to
// weight, and it is named so.
TEST(Screen, TheMaximumWorkCaseSolvesTheReserveLoad) {
  DesignAnswers maximum_work = vimtak::testing::kTypicalDesign;
  maximum_work.prpos = 0;
  const Screen sc = check_of(maximum_work).screen;
  EXPECT_EQ(sc.design_case, DesignCase::Reserve);
  ASSERT_EQ(sc.design.end, BalanceEnd::Solved);
  EXPECT_NEAR(sc.design.state->VY.value(), 1.2 * sc.clamped_velocity, 1e-15);
  EXPECT_EQ(sc.design.state->L.value(), 1.0);
  ASSERT_EQ(sc.reserve.end, BalanceEnd::Solved);
  EXPECT_EQ(sc.design.load, sc.reserve.load);
  // The operational case's limit landing, at the same velocity, is a lighter load.
  const Screen limit = check_of(vimtak::testing::kTypicalDesign).screen;
  EXPECT_GT(sc.design.load, limit.design.load);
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

// The screen's lines state the rules' limits and, in the maximum-work case, that the
// design load is the reserve load; the JSON names the case.
TEST(ScreenText, StatesTheLimitsAndNamesTheReserveLoadOfTheMaximumWorkCase) {
  const CheckInputs operational{vimtak::testing::kTypicalDesign, {}};
  DesignAnswers maximum_work_answers = vimtak::testing::kTypicalDesign;
  maximum_work_answers.prpos = 0;
  const CheckInputs maximum_work{maximum_work_answers, {}};
  const CheckReport limit = check_method_run(*run_method(operational));
  const CheckReport reserve = check_method_run(*run_method(maximum_work));

  const std::string table = check_table(limit);
  for (const char* line :
       {"  limit drop height 3.6 (W/S)^1/2 = 12.62 in, rules 9.2 to 18.7 in: within; limit "
        "descent velocity (2 g h)^1/2 = 2.508 m/s\n",
        "  the method's descent velocity 0.51 (Mg/S)^1/4 = 2.512 m/s, at least 2.508 m/s: "
        "passed\n",
        "  design load with 2.508 m/s on the exact curve: 724.3 kg\n",
        ", at least 2.0: passed\n", ", at least 2.67: passed\n",
        "  reserve energy at 3.009 m/s, lift equal to weight: load 744.0 kg"})
    EXPECT_NE(table.find(line), std::string::npos) << line << "\n" << table;
  EXPECT_NE(check_table(check_of(kLightWingLoading))
                .find("rules 9.2 to 18.7 in: below 9.2 in, the rules ask for at least 9.2 in"),
            std::string::npos);
  EXPECT_NE(check_table(check_of(kHeavyWingLoading))
                .find("rules 9.2 to 18.7 in: above 18.7 in, which the rules need not exceed"),
            std::string::npos);

  const std::string reserve_table = check_table(reserve);
  EXPECT_NE(reserve_table.find("  reserve load (the maximum-work case solves the reserve "
                               "landing) with 1.2 x 2.508 = 3.009 m/s, lift equal to weight, on "
                               "the exact curve: 744.0 kg\n"),
            std::string::npos)
      << reserve_table;
  EXPECT_EQ(reserve_table.find("design load with"), std::string::npos);

  EXPECT_NE(check_json(limit, operational).find(R"("design_case":"limit")"), std::string::npos);
  EXPECT_NE(check_json(reserve, maximum_work).find(R"("design_case":"reserve")"),
            std::string::npos);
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
