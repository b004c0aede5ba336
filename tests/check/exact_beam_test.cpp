// The exact beam against what is known about the elastica: the published table of
// large deflections, linear theory at small loads, equilibrium of the solved shape
// and the work of the load as a quadrature over its path.
#include "check/exact_beam.h"

#include <gtest/gtest.h>

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <cmath>

#include "support/design_fixture.h"

namespace vimtak::check {
namespace {

// A straight horizontal cantilever of unit length and stiffness, cut into `pieces`
// equal segments of the same stiffness.
BeamModel uniform_cantilever(int pieces) {
  BeamModel model;
  for (int k = 0; k < pieces; ++k) model.segments.push_back({1.0 / pieces, 0.0, 1.0});
  return model;
}

// Bisshopp and Drucker (1945), a uniform horizontal cantilever under a vertical tip
// force: the tip's deflection along the force and its horizontal shortening, both
// over the length, at P L^2 / EI = 1, 2, 5, 10.
struct LargeDeflectionRow {
  double load, rise, shortening;
};
constexpr LargeDeflectionRow kBisshoppDrucker[] = {
    {1, 0.30172, 0.05643},
    {2, 0.49346, 0.16064},
    {5, 0.71379, 0.38763},
    {10, 0.81061, 0.55500},
};

TEST(ExactBeam, MatchesTheLargeDeflectionTableToFiveDigits) {
  for (const int pieces : {1, 10}) {
    for (const double sign : {1.0, -1.0}) {
      ExactBeam beam(uniform_cantilever(pieces));
      for (const LargeDeflectionRow& row : kBisshoppDrucker) {
        SCOPED_TRACE(::testing::Message() << pieces << " segments, P L^2/EI = " << sign * row.load);
        const auto solution = beam.solve(sign * row.load);
        ASSERT_TRUE(solution);
        EXPECT_NEAR(sign * tip_rise(beam, *solution), row.rise, 5e-6);
        EXPECT_NEAR(-tip_shift(beam, *solution), row.shortening, 5e-6);
      }
    }
  }
}

TEST(ExactBeam, GivesTheSameShapeWhateverLoadsWereSolvedBefore) {
  ExactBeam fresh(uniform_cantilever(3));
  ExactBeam used(uniform_cantilever(3));
  ASSERT_TRUE(used.solve(10));
  ASSERT_TRUE(used.solve(-4));
  const auto a = fresh.solve(5);
  const auto b = used.solve(5);
  ASSERT_TRUE(a && b);
  EXPECT_NEAR(a->nodes.back().y, b->nodes.back().y, 1e-12);
  EXPECT_NEAR(a->root_moment, b->root_moment, 1e-11);
}

// The method's model of the typical design, as a beam.
struct TypicalLeg : ::testing::Test {
  CALCSTATE s = vimtak::testing::state_with_model(vimtak::testing::kTypicalDesign);
  ExactBeam beam{beam_of(s)};
};

TEST_F(TypicalLeg, FollowsTheMethodsPointsAndSections) {
  const BeamModel& model = beam.model();
  ASSERT_EQ(model.segments.size(), 11u);
  EXPECT_EQ(model.x_root, s.X0[12].value());
  EXPECT_EQ(model.y_root, s.Y0[12].value());
  // Undeformed, the nodes are the method's points, root first.
  const auto solution = beam.solve(0);
  ASSERT_TRUE(solution);
  ASSERT_EQ(solution->nodes.size(), 12u);
  for (int i = 1; i <= 12; ++i) {
    EXPECT_NEAR(solution->nodes[12 - i].x, s.X0[i].value(), 1e-11) << "point " << i;
    EXPECT_NEAR(solution->nodes[12 - i].y, s.Y0[i].value(), 1e-11) << "point " << i;
  }
  EXPECT_EQ(model.segments.back().EI, s.E.value() * 1000);  // the axle stub
  EXPECT_EQ(model.segments.front().EI, s.E.value() * s.JX[11].value());
}

// Linear theory on the undeformed shape: the unit-load integral of (x1 - x)^2 / EI
// over every straight segment, by Simpson's rule (exact for the quadratic integrand).
double linear_deflection(const CALCSTATE& s, double load) {
  double integral = 0;
  for (int i = 1; i <= 11; ++i) {
    const double arm_a = s.X0[1].value() - s.X0[i].value();
    const double arm_b = s.X0[1].value() - s.X0[i + 1].value();
    const double arm_m = (arm_a + arm_b) / 2;
    const double simpson =
        s.DZ[i].value() / 6 * (arm_a * arm_a + 4 * arm_m * arm_m + arm_b * arm_b);
    integral += simpson / (s.E.value() * s.JX[i].value());
  }
  return load * integral;
}

TEST_F(TypicalLeg, SmallLoadsFollowLinearTheoryAndDoLinearWork) {
  const double load = 1e-3;
  const auto solution = beam.solve(load);
  ASSERT_TRUE(solution);
  const double rise = solution->nodes.back().y - s.Y0[1].value();
  const double linear = linear_deflection(s, load);
  EXPECT_NEAR(rise / linear, 1.0, 1e-6);
  EXPECT_NEAR(solution->work / (load * rise / 2), 1.0, 1e-6);
}

TEST_F(TypicalLeg, SolvedShapeIsInEquilibriumAndKeepsEverySegmentsLength) {
  for (const double load : {500.0, 2000.0, 8000.0}) {
    SCOPED_TRACE(::testing::Message() << load << " kg");
    const auto solution = beam.solve(load);
    ASSERT_TRUE(solution);
    const double scale = load * beam.total_length();
    const BeamNode& tip = solution->nodes.back();
    for (const BeamNode& node : solution->nodes)
      EXPECT_NEAR(node.moment, load * (tip.x - node.x), 1e-9 * scale);
    EXPECT_EQ(solution->nodes.front().x, beam.model().x_root);
    EXPECT_EQ(solution->nodes.front().rotation, 0.0);
    // Each segment's arc, as a polyline of many chords, is as long as it was. The
    // chords fall short by a part in h^2, which Richardson's step removes.
    constexpr int kChords = 1000;
    const auto coarse = beam.sample(*solution, kChords);
    const auto points = beam.sample(*solution, 2 * kChords);
    ASSERT_EQ(points.size(), 11u * 2 * kChords + 1);
    auto polyline_length = [](const auto& p, std::size_t from, std::size_t to) {
      double length = 0;
      for (std::size_t j = from; j < to; ++j)
        length += std::hypot(p[j + 1][0] - p[j][0], p[j + 1][1] - p[j][1]);
      return length;
    };
    for (std::size_t k = 0; k < 11; ++k) {
      const double fine = polyline_length(points, k * 2 * kChords, (k + 1) * 2 * kChords);
      const double rough = polyline_length(coarse, k * kChords, (k + 1) * kChords);
      const double length = (4 * fine - rough) / 3;
      EXPECT_NEAR(length / beam.model().segments[k].length, 1.0, 1e-9) << "segment " << k;
    }
    EXPECT_NEAR(points.back()[0], tip.x, 1e-10);
    EXPECT_NEAR(points.back()[1], tip.y, 1e-10);
  }
}

// The work of the load over its path, integral of P d(delta) = P delta(P) minus the
// integral of delta over the load from 0 to P, by Gauss-Kronrod quadrature of fresh
// solutions: it is the strain energy that the solver integrates with the shape.
TEST_F(TypicalLeg, WorkEqualsTheIntegralOfTheLoadOverTheAxlesRise) {
  for (const double load : {2000.0, 8000.0}) {
    auto rise_at = [&](double p) {
      ExactBeam fresh(beam_of(s));
      return fresh.solve(p)->nodes.back().y - s.Y0[1].value();
    };
    const double area =
        boost::math::quadrature::gauss_kronrod<double, 31>::integrate(rise_at, 0.0, load, 5, 1e-12);
    const double work = load * rise_at(load) - area;
    const auto solution = beam.solve(load);
    ASSERT_TRUE(solution);
    EXPECT_NEAR(solution->work / work, 1.0, 1e-8) << load << " kg";
  }
}

}  // namespace
}  // namespace vimtak::check
