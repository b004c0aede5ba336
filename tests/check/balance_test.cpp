// The energy balance solved on both spring curves: the solved load satisfies the
// balance, recomputed here with the energy formulas written out afresh, and lies where
// the method's step-and-accept rule says it must.
#include "check/balance.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "check/check_design.h"
#include "check/exact_beam.h"
#include "check_fixture.h"
#include "spring/deflection.h"
#include "support/design_fixture.h"

namespace vimtak::check {
namespace {

using testing::check_of;

// The legs' work over the normative energy, less 1, for a wheel load P (kg), the axle's
// rise (cm) and the spring work (kg cm), in double: tyre proportional to pressure and
// load, its work quadratic; the travel term of the operational case.
double balance(const CALCSTATE& s, double P, double rise, double spring_work) {
  const double PMD = s.PO.value() * 842 / 2;
  const double DPP = std::min(P / PMD * 0.072, 0.072);
  const double DCT = rise * 0.01 + DPP;
  const double GS = s.GS.value(), VY = s.VY.value(), L = s.L.value();
  double WPOS = VY * GS * VY / 2;
  if (s.PRPOS == 1) WPOS += (1 - L) * 9.81 * DCT * GS;
  const double APNEV = (P / PMD) * (P / PMD) * 303;
  const double WST = (APNEV + spring_work * 0.0981) * 2;
  return WST / WPOS - 1;
}

// The method's own deflection at P, on a fresh record.
double method_balance_at(const DesignAnswers& answers, double P) {
  CALCSTATE s = vimtak::testing::state_with_model(answers);
  s.PYMAX = P;
  EXPECT_EQ(DEFLECTION(s), Outcome::Completed);
  return balance(s, P, s.Y[1] - s.Y0[1], s.APMAX.value());
}

double exact_balance_at(const DesignAnswers& answers, double P) {
  const CALCSTATE s = vimtak::testing::state_with_model(answers);
  ExactBeam beam(beam_of(s));
  const auto solution = beam.solve(P);
  EXPECT_TRUE(solution);
  return balance(s, P, solution->nodes.back().y - s.Y0[1].value(), solution->work);
}

const DesignAnswers kDesigns[] = {
    vimtak::testing::kTypicalDesign,    testing::kFirstTrialAboveNorm,
    testing::kFirstTrialBelowNorm,      testing::kNotConverged,
    {0, 600, 10, 2, 3, 20, 12, 60, 40}, {1, 550, 20, 2.5, 1, 29, 24, 90, 70}};

TEST(Balance, SolvedLoadSatisfiesTheBalanceOnBothCurves) {
  for (const DesignAnswers& answers : kDesigns) {
    SCOPED_TRACE(::testing::Message() << "design gs=" << answers.gs << " deln=" << answers.deln
                                      << " po=" << answers.po << " prpos=" << answers.prpos);
    const CheckReport report = check_of(answers);
    ASSERT_EQ(report.method_balanced.end, BalanceEnd::Solved);
    ASSERT_EQ(report.exact_balanced.end, BalanceEnd::Solved);
    EXPECT_NEAR(method_balance_at(answers, report.method_balanced.load), 0, 1e-9);
    EXPECT_NEAR(exact_balance_at(answers, report.exact_balanced.load), 0, 1e-9);
    // The state handed back is the one at the solved load.
    EXPECT_EQ(report.method_balanced.state->PYMAX.value(), report.method_balanced.load);
    EXPECT_EQ(report.exact_balanced.state->PYMAX.value(), report.exact_balanced.load);
  }
}

// The accepted trial's own balance, R = WST / WPOS - 1.
double accepted_balance(const CheckReport& report) {
  return report.run.method.WST.value() / report.run.method.WPOS.value() - 1;
}

TEST(Balance, OnTheMethodsCurveLiesBelowTheRejectedLoadAndAtOrBelowAnAcceptedOneAboveTheNorm) {
  const CheckReport typical = check_of(vimtak::testing::kTypicalDesign);
  ASSERT_EQ(typical.run.ending, Ending::Converged);
  ASSERT_GT(typical.run.method.KS, 1);
  const double accepted = typical.run.method.PYMAX.value();
  ASSERT_GE(accepted_balance(typical), 0);
  EXPECT_LT(typical.method_balanced.load, accepted / 0.99);
  EXPECT_LE(typical.method_balanced.load, accepted);

  // Accepted at the first trial: no load was rejected; absorbing at least the norm, the
  // balance lies at or below the accepted load ...
  const CheckReport above = check_of(testing::kFirstTrialAboveNorm);
  ASSERT_EQ(above.run.method.KS, 1);
  ASSERT_GE(accepted_balance(above), 0);
  EXPECT_LE(above.method_balanced.load, above.run.method.PYMAX.value());
  // ... and far below the norm, above it: the search took the first load "however far
  // below the norm".
  const CheckReport below = check_of(testing::kFirstTrialBelowNorm);
  ASSERT_EQ(below.run.method.KS, 1);
  ASSERT_LT(accepted_balance(below), 0);
  EXPECT_GT(below.method_balanced.load, below.run.method.PYMAX.value());
}

// A curve of the balance's own making: R = (P / 1000)^2 - 1, ending at `end`.
SpringCurve square_curve(double end) {
  return [end](double P) -> CurveState {
    if (P > end) return {};
    CALCSTATE s{};
    s.PYMAX = P;
    s.WPOS = 1;
    s.WST = (P / 1000) * (P / 1000);
    return {s};
  };
}

TEST(Balance, BracketsUpwardsAndSaysWhenTheCurveEndsFirst) {
  // The root above the first load: the bracket doubles.
  const BalanceSolution up = solve_balance(square_curve(1e9), 100);
  ASSERT_EQ(up.end, BalanceEnd::Solved);
  EXPECT_NEAR(up.load, 1000, 1e-9);
  // The root beyond the end of the curve: no solution, and where the curve ends.
  const BalanceSolution folds = solve_balance(square_curve(700), 100);
  EXPECT_EQ(folds.end, BalanceEnd::FoldsOverFirst);
  EXPECT_NEAR(folds.curve_end, 700, 1e-6);
  // The curve ends beyond the root, which the bisection for its end finds.
  const BalanceSolution found = solve_balance(square_curve(1500), 800);
  ASSERT_EQ(found.end, BalanceEnd::Solved);
  EXPECT_NEAR(found.load, 1000, 1e-9);
}

}  // namespace
}  // namespace vimtak::check
