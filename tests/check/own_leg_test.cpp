// The exact beam of a leg of the designer's own: built from the record after the
// set-up, it stands on the given points and, at a small load, equals linear theory of
// that leg worked out from the given points alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "check/exact_beam.h"
#include "support/design_fixture.h"
#include "support/linear_leg.h"

namespace vimtak::check {
namespace {

using vimtak::testing::given;
using vimtak::testing::kOwnLegAndMaterial;

constexpr DesignAnswers kStifferSpring{1, 600, 10, 2, 3, 30, 18, 80, 60};

struct OwnLeg {
  const char* what;
  DesignOverrides overrides;
};

const OwnLeg kOwnLegs[] = {
    {"lower and wider", given({{"yn", 250}, {"xk", 850}, {"yk", 30}, {"xkol", 930}})},
    {"high root, glass-fibre",
     given({{"yn", 1200}, {"xk", 500}, {"xkol", 560}, {"ykol", -40}, {"e", 2900}})},
    {"long stub", given({{"xkol", 1300}, {"ykol", -250}})},
    {"nearly vertical spring", given({{"xn", 640}, {"yn", 600}, {"xk", 660}, {"xkol", 760}})},
    {"root off zero, datum off the axle, own material", kOwnLegAndMaterial},
};

TEST(OwnLegExactBeam, StandsOnTheGivenPointsAndAtASmallLoadIsLinearTheory) {
  for (const OwnLeg& c : kOwnLegs) {
    SCOPED_TRACE(c.what);
    const CALCSTATE s = vimtak::testing::state_with_own_leg(kStifferSpring, c.overrides);
    const LegPoints leg = leg_of(c.overrides);
    ExactBeam beam(beam_of(s));
    EXPECT_EQ(beam.model().x_root, leg.xn / 10);
    EXPECT_EQ(beam.model().y_root, leg.yn / 10);
    const double e = c.overrides.e.value_or(21000);
    EXPECT_EQ(beam.model().segments.back().EI, e * 100 * 1000);  // the axle stub

    const double load = 1e-3 * e / 21000;  // kg
    const auto solution = beam.solve(load);
    ASSERT_TRUE(solution);
    ASSERT_EQ(solution->nodes.size(), 12u);
    EXPECT_NEAR(solution->nodes.front().x, leg.xn / 10, 1e-12);
    const vimtak::testing::LinearLeg linear =
        vimtak::testing::linear_leg(kStifferSpring, leg, e * 100);
    const double axle_rise = solution->nodes[11].y - leg.ykol / 10;
    const double end_rise = solution->nodes[10].y - leg.yk / 10;
    const double tolerance = 1e-6 * load * linear.axle_rise_per_kg;
    EXPECT_NEAR(axle_rise, load * linear.axle_rise_per_kg, tolerance);
    EXPECT_NEAR(end_rise, load * linear.end_rise_per_kg, tolerance);
  }
}

}  // namespace
}  // namespace vimtak::check
