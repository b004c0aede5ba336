// The spring's table against direct solutions of its curve: halfway between the table's
// points, where an interpolant is furthest from what it reads.
#include "drop/spring_table.h"

#include <gtest/gtest.h>

#include <cmath>

#include "check/exact_beam.h"
#include "check/spring_curves.h"
#include "drop/drop_rules.h"
#include "support/design_fixture.h"

namespace vimtak::drop {
namespace {

constexpr double kLargestLoad = 1100;  // kg: 1.5 x the typical design load
constexpr int kPoints = 49;
// The stated accuracy of the table's force, of its largest force.
constexpr double kForceAccuracy = 1e-9;

TEST(SpringTable, ReadsBothCurvesWithinItsStatedAccuracyBetweenItsPoints) {
  const CALCSTATE model = testing::state_with_model(testing::kTypicalDesign);
  check::ExactBeam beam(check::beam_of(model));
  for (const CurveKind curve : {CurveKind::Exact, CurveKind::Method}) {
    SCOPED_TRACE(curve == CurveKind::Exact ? "exact" : "method");
    const TabulatedSpring tabulated = tabulate_spring(model, curve, kLargestLoad, kPoints);
    ASSERT_TRUE(tabulated.table.has_value());
    ASSERT_FALSE(tabulated.ends_early);
    const SpringTable& table = *tabulated.table;
    ASSERT_EQ(table.points().size(), static_cast<std::size_t>(kPoints));
    const double largest = table.largest_force();
    EXPECT_NEAR(largest, kLargestLoad * kGravity, 1e-9 * largest);
    double worst_force = 0, worst_stress = 0;
    for (int i = 0; i + 1 < kPoints; ++i) {
      const double load = kLargestLoad * (i + 0.5) / (kPoints - 1);
      const std::optional<CALCSTATE> s = curve == CurveKind::Exact
                                             ? check::exact_state_at(model, beam, load).state
                                             : check::method_state_at(model, load).state;
      ASSERT_TRUE(s.has_value());
      const double rise = s->DELY.value() / 100;
      worst_force = std::max(worst_force, std::abs(table.force(rise) - load * kGravity));
      worst_stress =
          std::max(worst_stress, std::abs(table.stress_at(load * kGravity) - s->SMAXMAX.value()) /
                                     s->SMAXMAX.value());
      // The inverse reads the same interpolant.
      EXPECT_NEAR(table.rise_at(table.force(rise)), rise, 1e-12);
    }
    EXPECT_LT(worst_force, kForceAccuracy * largest);
    EXPECT_LT(worst_stress, 1e-8);
    RecordProperty(curve == CurveKind::Exact ? "exact_force_error" : "method_force_error",
                   std::to_string(worst_force / largest));
    std::printf("worst force %.3g of the largest, worst stress %.3g\n", worst_force / largest,
                worst_stress);
  }
}

TEST(SpringTable, WorkIsTheExactBeamsStrainEnergy) {
  // The beam's work at each load is its own integral of the moment along the shape;
  // the table's is the quadrature of its interpolant over the rise.
  const CALCSTATE model = testing::state_with_model(testing::kTypicalDesign);
  check::ExactBeam beam(check::beam_of(model));
  const TabulatedSpring tabulated = tabulate_spring(model, CurveKind::Exact, kLargestLoad, kPoints);
  ASSERT_TRUE(tabulated.table.has_value());
  for (const double load : {100.0, 433.3, 733.1, 1050.0}) {
    SCOPED_TRACE(load);
    const std::optional<CALCSTATE> s = check::exact_state_at(model, beam, load).state;
    ASSERT_TRUE(s.has_value());
    const double work = s->APMAX.value() * 0.0981;  // kg cm to J
    EXPECT_NEAR(tabulated.table->work(s->DELY.value() / 100), work, 1e-7 * work);
  }
}

TEST(SpringTable, ReadsAStraightLineExactlyAndGoesOnStraightBelowZero) {
  std::vector<SpringPoint> points;
  for (int i = 0; i <= 4; ++i) points.push_back({3000.0 * i, 0.01 * i, {5.0 * i, 2.0 * i}});
  const SpringTable table(points);
  for (const double rise : {0.0, 0.003, 0.017, 0.0333, 0.04}) {
    EXPECT_NEAR(table.force(rise), 3e5 * rise, 1e-9);
    EXPECT_NEAR(table.stiffness(rise), 3e5, 1e-6);
    EXPECT_NEAR(table.work(rise), 3e5 * rise * rise / 2, 1e-11);
  }
  EXPECT_NEAR(table.force(-0.002), -600, 1e-9);
  EXPECT_NEAR(table.work(-0.002), 0.6, 1e-12);
  EXPECT_NEAR(table.rise_at(4500), 0.015, 1e-15);
  EXPECT_NEAR(table.stress_at(4500), 7.5, 1e-12);
}

TEST(SpringTable, RefusesPointsThatDoNotGrow) {
  EXPECT_THROW(SpringTable({{0, 0, {0}}}), std::invalid_argument);
  EXPECT_THROW(SpringTable({{0, 0, {0}}, {10, 0, {1}}}), std::invalid_argument);
  EXPECT_THROW(SpringTable({{0, 0, {0}}, {10, 0.1, {1}}, {5, 0.2, {2}}}), std::invalid_argument);
  EXPECT_THROW(SpringTable({{0, 0, {0}}, {10, 0.1, {1, 2}}}), std::invalid_argument);
  EXPECT_NO_THROW(SpringTable({{0, 0, {0}}, {10, 0.1, {1}}}));
}

TEST(SpringTable, EndsWhereTheMethodsSpringFoldsOver) {
  // A thin steel spring in the maximum-work case: the method folds over well below
  // ten times the weight.
  const CALCSTATE model =
      testing::state_with_model(DesignAnswers{0, 1450, 11, 1.8, 3, 9, 8, 30, 30});
  const TabulatedSpring tabulated = tabulate_spring(model, CurveKind::Method, 1450, 49);
  EXPECT_TRUE(tabulated.ends_early);
  ASSERT_TRUE(tabulated.table.has_value());
  EXPECT_LT(tabulated.table->largest_force(), 1450 * kGravity);
  EXPECT_TRUE(check::method_state_at(model, tabulated.table->largest_force() / kGravity).state);
}

}  // namespace
}  // namespace vimtak::drop
