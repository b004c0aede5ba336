// The exact beam against what is known about the elastica: the published table of
// large deflections, linear theory at small loads, equilibrium of the solved shape
// and the work of the load as a quadrature over its path.
#include "check/exact_beam.h"

#include <gtest/gtest.h>

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/quadrature/tanh_sinh.hpp>
#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <numbers>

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

// The elastica of a uniform horizontal cantilever under a vertical tip force, in closed
// form (Bisshopp and Drucker's elliptic integrals): with k the modulus, p = 1 - k^2 and
// psi1 = asin(1 / (k sqrt 2)), sqrt(P L^2 / EI) = K(k) - F(psi1, k), the rise over the
// length 1 - 2 (E(k) - E(psi1, k)) / sqrt(P L^2 / EI) and the tip's distance from the
// root sqrt(2 sin(phi_tip) / (P L^2 / EI)), sin(phi_tip) = 1 - 2 p. The integrals are
// taken in u = pi/2 - psi with the integrand sqrt(sin^2 u + p cos^2 u), which keeps p
// exact where k rounds to 1 (p is 7e-13 at a load of 200), by tanh-sinh quadrature
// to 1e-15; p is found by TOMS 748 in log p.
struct Elastica {
  double rise, shortening;
};

Elastica closed_form_elastica(double load) {
  boost::math::quadrature::tanh_sinh<double> quadrature;
  auto integrals = [&](double p, double& A, double& B) {
    const double U = std::numbers::pi / 2 - std::asin(1 / std::sqrt(2 * (1 - p)));
    auto delta = [p](double u) {
      const double s = std::sin(u), c = std::cos(u);
      return std::sqrt(s * s + p * c * c);
    };
    A = quadrature.integrate([&](double u) { return 1 / delta(u); }, 0.0, U, 1e-15);
    B = quadrature.integrate(delta, 0.0, U, 1e-15);
  };
  auto residual = [&](double log_p) {
    double A = 0, B = 0;
    integrals(std::exp(log_p), A, B);
    return A - std::sqrt(load);
  };
  std::uintmax_t iterations = 200;
  const auto bracket =
      boost::math::tools::toms748_solve(residual, std::log(1e-300), std::log(0.5 * (1 - 1e-15)),
                                        boost::math::tools::eps_tolerance<double>(52), iterations);
  const double p = std::exp((bracket.first + bracket.second) / 2);
  double A = 0, B = 0;
  integrals(p, A, B);
  return {1 - 2 * B / A, 1 - std::sqrt(2 * (1 - 2 * p)) / A};
}

TEST(ExactBeam, ClosedFormFromTheFirstStepToTheReach) {
  // The closed form itself against the table at P L^2 / EI = 5 and 10.
  EXPECT_NEAR(closed_form_elastica(5).rise, 0.71379, 5e-6);
  EXPECT_NEAR(closed_form_elastica(10).shortening, 0.55500, 5e-6);
  const double loads[] = {0.5, 1, 3, 10, 30, 100, 150, 199.9};
  for (const int pieces : {1, 10}) {
    for (const double sign : {1.0, -1.0}) {
      // Each load from the one before, and each from the undeformed beam.
      ExactBeam walked(uniform_cantilever(pieces));
      for (const double load : loads) {
        SCOPED_TRACE(::testing::Message() << pieces << " segments, P L^2/EI = " << sign * load);
        const Elastica expected = closed_form_elastica(load);
        ExactBeam fresh(uniform_cantilever(pieces));
        for (ExactBeam* beam : {&walked, &fresh}) {
          const BeamResult solution = beam->solve(sign * load);
          ASSERT_TRUE(solution) << static_cast<int>(solution.end());
          EXPECT_NEAR(sign * tip_rise(*beam, *solution), expected.rise, kPositionAccuracy);
          EXPECT_NEAR(-tip_shift(*beam, *solution), expected.shortening, kPositionAccuracy);
        }
      }
    }
  }
}

// The adaptive continuation's long steps end on the branch that steps of a hundredth of
// the dimensionless load follow, on legs of the method's, up to P L integral(ds/EI) of 90
// (the typical leg's equations turn singular near 95, where the downward-pointing spring
// is compressed by the load as a column is).
TEST(ExactBeam, LongContinuationStepsStayOnTheBranchOfShortOnes) {
  const DesignAnswers legs[] = {vimtak::testing::kTypicalDesign,
                                {0, 1450, 11, 1.8, 3, 9, 8, 30, 30},
                                {1, 300, 8, 4, 3, 40, 40, 120, 120}};
  for (const DesignAnswers& leg : legs) {
    SCOPED_TRACE(::testing::Message() << "deln=" << leg.deln << " bn=" << leg.bn);
    const CALCSTATE s = vimtak::testing::state_with_model(leg);
    ExactBeam short_steps(beam_of(s), 100 * kWorkLimit);
    const double unit = short_steps.dimensionless_load(1);
    for (double lambda = 0.01; lambda <= 90; lambda += 0.01) {
      const BeamResult small = short_steps.solve(lambda / unit);
      ASSERT_TRUE(small) << lambda;
      const double k = std::round(lambda * 100);
      if (!(k == 50 || k == 200 || k == 1000 || k == 3000 || k == 6000 || k == 9000)) continue;
      ExactBeam fresh(beam_of(s));
      const BeamResult long_steps = fresh.solve(lambda / unit);
      ASSERT_TRUE(long_steps) << lambda;
      const double scale = short_steps.total_length();
      EXPECT_NEAR(long_steps->nodes.back().x, small->nodes.back().x, kPositionAccuracy * scale)
          << lambda;
      EXPECT_NEAR(long_steps->nodes.back().y, small->nodes.back().y, kPositionAccuracy * scale)
          << lambda;
      EXPECT_LT(long_steps->integrations, 200) << lambda;
    }
  }
}

// A column hanging down from its clamp, pushed up at its free end: straight up to
// Euler's load pi^2 EI / (4 L^2), where the straight shape turns unstable and the
// stable branch from the undeformed beam ends (the tip moment's derivative by the root
// moment is cos(sqrt(P L^2 / EI)) there).
TEST(ExactBeam, AColumnPushedAlongItselfHasNoShapePastEulersLoad) {
  const double euler = std::numbers::pi * std::numbers::pi / 4;
  for (const int pieces : {1, 10}) {
    BeamModel column;
    for (int k = 0; k < pieces; ++k)
      column.segments.push_back({1.0 / pieces, -std::numbers::pi / 2, 1.0});
    ExactBeam beam(column);
    const BeamResult below = beam.solve(0.99 * euler);
    ASSERT_TRUE(below) << pieces;
    EXPECT_NEAR(tip_shift(beam, *below), 0, 1e-12);
    EXPECT_NEAR(tip_rise(beam, *below), 0, 1e-12);
    EXPECT_EQ(beam.solve(1.01 * euler).end(), BeamEnd::NoConvergence) << pieces;
  }
}

TEST(ExactBeam, RefusesALoadBeyondItsReachAtOnce) {
  ExactBeam beam(uniform_cantilever(10));
  for (const double sign : {1.0, -1.0}) {
    EXPECT_EQ(beam.solve(sign * kLargestDimensionlessLoad * 1.0001).end(), BeamEnd::BeyondReach);
    EXPECT_EQ(beam.solve(sign * 1e30).end(), BeamEnd::BeyondReach);
    EXPECT_EQ(beam.solve(sign * INFINITY).end(), BeamEnd::BeyondReach);
    EXPECT_EQ(beam.solve(NAN).end(), BeamEnd::BeyondReach);
  }
  EXPECT_EQ(beam.work(), 0);
  EXPECT_EQ(beam.solve(kLargestDimensionlessLoad).end(), BeamEnd::Solved);
}

TEST(ExactBeam, EndsOnceItsWorkIsSpentAndSpendsNoMore) {
  ExactBeam beam(uniform_cantilever(10), 2000);
  ASSERT_TRUE(beam.solve(1));  // a short way
  const BeamResult far = beam.solve(150);
  EXPECT_EQ(far.end(), BeamEnd::WorkSpent);
  EXPECT_FALSE(far);
  EXPECT_EQ(beam.work(), 2001);  // the step that went over the limit, and none after it
  EXPECT_EQ(beam.solve(2).end(), BeamEnd::WorkSpent);
  EXPECT_EQ(beam.work(), 2001);
  // The solution already found is still given.
  EXPECT_TRUE(beam.solve(1));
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

// A root-finder's trials end a few units of the last place apart: the solutions there
// leave the next, farther load found as from the undeformed beam.
TEST_F(TypicalLeg, TrialsAFewUlpsApartLeaveTheNextLoadFound) {
  const double load = 733.1;
  ASSERT_TRUE(beam.solve(load));
  const double a = std::nextafter(load, 1e9), b = std::nextafter(a, 1e9);
  ASSERT_TRUE(beam.solve(a));
  ASSERT_TRUE(beam.solve(b));
  ASSERT_TRUE(beam.solve(a));
  for (const double next : {733.0, 733.2, 700.0}) {
    const BeamResult after = beam.solve(next);
    ASSERT_TRUE(after) << next << ": " << beam_end_text(after.end());
    ExactBeam fresh(beam_of(s));
    EXPECT_NEAR(after->nodes.back().y, fresh.solve(next)->nodes.back().y,
                kPositionAccuracy * beam.total_length());
  }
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
