// CalculiX itself on the designs: the deck solved by the real ccx, against the exact
// beam. Slow (seconds a solve): CTest label `ccx`.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/search.h"
#include "check/calculix_deck.h"
#include "check/ccx_run.h"
#include "check/exact_beam.h"
#include "check_binary.h"
#include "support/design_fixture.h"

namespace vimtak::check {
namespace {

constexpr DesignAnswers kGlassFibre{1, 600, 10, 2, 5, 40, 30, 80, 60};
constexpr DesignAnswers kTitanium{1, 600, 10, 2, 1, 20, 12, 60, 40};
constexpr DesignAnswers kAluminium{1, 600, 10, 2, 2, 30, 18, 80, 60};

enum class Load { Design, FourTimesWeight, FoldOver };

struct SolveCase {
  const char* name;
  DesignAnswers design;
  Load load;
  DesignOverrides own{};  // the designer's own leg and material
};

// Printed by its name alone, so that the test names stay the same from build to build.
void PrintTo(const SolveCase& c, std::ostream* out) {
  *out << c.name;
}

// The load of the case: the method's design load, four times the weight, or the
// load of the trial in which the method folds over.
double load_of(const SolveCase& c) {
  if (c.load == Load::FourTimesWeight) return 4 * c.design.gs;
  CALCSTATE s = vimtak::testing::state_with_own_leg(c.design, c.own);
  const Ending ending = search_design_load(s);
  EXPECT_EQ(ending, c.load == Load::Design ? Ending::Converged : Ending::FoldOver);
  return s.PYMAX.value();
}

struct Displacements {
  double axle_dx = 0, axle_dy = 0, end_dx = 0, end_dy = 0;  // mm
};

Displacements fe_solve(const CALCSTATE& s, double load, const DeckSettings& settings = {}) {
  CcxSettings run;
  run.axle_node = deck_point_node(1, settings.elements_per_segment);
  run.spring_end_node = deck_point_node(2, settings.elements_per_segment);
  const CcxOutcome outcome = run_ccx(calculix_deck(s, load, settings), run);
  EXPECT_EQ(outcome.status, CcxStatus::Solved)
      << outcome.message << " (ccx comes with the Debian package calculix-ccx)";
  return {outcome.answer.axle.vx, outcome.answer.axle.vy, outcome.answer.spring_end.vx,
          outcome.answer.spring_end.vy};
}

Displacements exact_solve(const CALCSTATE& s, double load) {
  ExactBeam beam(beam_of(s));
  const auto solution = beam.solve(load);
  EXPECT_TRUE(static_cast<bool>(solution));
  if (!solution) return {};
  const int KT = s.KT;
  const BeamNode& end = solution->nodes.at(static_cast<std::size_t>(KT - 2));
  return {tip_shift(beam, *solution) * 10, tip_rise(beam, *solution) * 10,
          (end.x - s.X0[2].value()) * 10, (end.y - s.Y0[2].value()) * 10};
}

class CalculixSolve : public ::testing::TestWithParam<SolveCase> {};

const SolveCase kCases[] = {
    {"typical_steel_design_load", vimtak::testing::kTypicalDesign, Load::Design},
    {"typical_steel_four_times_weight", vimtak::testing::kTypicalDesign, Load::FourTimesWeight},
    {"glass_fibre_design_load", kGlassFibre, Load::Design},
    {"titanium_where_the_method_folds_over", kTitanium, Load::FoldOver},
    {"own_leg_lower_and_wider_aluminium", kAluminium, Load::Design,
     vimtak::testing::given({{"yn", 250}, {"xk", 850}, {"yk", 30}, {"xkol", 930}, {"ykol", -20}})},
};

// The differences are measured against the axle's total displacement, since the
// horizontal one passes through zero as the leg swings round at large loads.
double total(const Displacements& d) {
  return std::hypot(d.axle_dx, d.axle_dy);
}

// Shear and stretching: the deck's beams have both, the exact beam neither. They
// add at most 1.5e-3 of the axle's displacement on these designs (the glass-fibre
// leg, the thickest), so CalculiX and the exact beam agree within 2e-3 of it.
constexpr double kShearTolerance = 2e-3;
// With the shear and stretching taken out, what is left is the two solvers' own
// difference: measured below 6e-5 of the axle's displacement.
constexpr double kSolverTolerance = 1e-4;
// A mesh twice as fine changes the axle's displacements by less than this, relative.
constexpr double kMeshTolerance = 1e-4;

void expect_within(const Displacements& a, const Displacements& b, double tolerance,
                   const char* what) {
  const double scale = total(b);
  EXPECT_LE(std::fabs(a.axle_dy - b.axle_dy), tolerance * scale)
      << what << ", axle vertical: " << a.axle_dy << " against " << b.axle_dy << " mm";
  EXPECT_LE(std::fabs(a.axle_dx - b.axle_dx), tolerance * scale)
      << what << ", axle horizontal: " << a.axle_dx << " against " << b.axle_dx << " mm";
  EXPECT_LE(std::fabs(a.end_dy - b.end_dy), tolerance * scale)
      << what << ", spring end vertical: " << a.end_dy << " against " << b.end_dy << " mm";
  EXPECT_LE(std::fabs(a.end_dx - b.end_dx), tolerance * scale)
      << what << ", spring end horizontal: " << a.end_dx << " against " << b.end_dx << " mm";
}

// The deck with the design's sections, and with sections twice as thin and eight
// times as wide: the same bending stiffness with a quarter of the shear and
// stretching. Their difference, a third of it taken once more (Richardson), removes
// the shear and stretching from CalculiX's answer.
TEST_P(CalculixSolve, AgreesWithTheExactBeam) {
  const SolveCase& c = GetParam();
  const CALCSTATE s = vimtak::testing::state_with_own_leg(c.design, c.own);
  const double load = load_of(c);
  const Displacements exact = exact_solve(s, load);
  const Displacements fe = fe_solve(s, load);
  const Displacements half = fe_solve(s, load, DeckSettings{kDeckElementsPerSegment, 2.0});
  const auto shear_free = [](double d1, double d2) { return d2 - (d1 - d2) / 3; };
  const Displacements free{shear_free(fe.axle_dx, half.axle_dx),
                           shear_free(fe.axle_dy, half.axle_dy), shear_free(fe.end_dx, half.end_dx),
                           shear_free(fe.end_dy, half.end_dy)};
  const double scale = total(exact);
  std::printf(
      "%s, %.6g kg; axle dy, dx, mm: exact %.7g %.7g; CalculiX %.7g %.7g (%+.2e %+.2e); "
      "shear-free %.7g %.7g (%+.2e %+.2e)\n",
      c.name, load, exact.axle_dy, exact.axle_dx, fe.axle_dy, fe.axle_dx,
      (fe.axle_dy - exact.axle_dy) / scale, (fe.axle_dx - exact.axle_dx) / scale, free.axle_dy,
      free.axle_dx, (free.axle_dy - exact.axle_dy) / scale, (free.axle_dx - exact.axle_dx) / scale);
  expect_within(fe, exact, kShearTolerance, "CalculiX");
  expect_within(free, exact, kSolverTolerance, "CalculiX without shear and stretching");
  // The shear part shrinks as the square of the thickness: a quarter of it is left
  // in the thinner sections' answer.
  const double ratio = (half.axle_dy - exact.axle_dy) / (fe.axle_dy - exact.axle_dy);
  EXPECT_GT(ratio, 0.15);
  EXPECT_LT(ratio, 0.35);
}

TEST_P(CalculixSolve, MeshFineEnough) {
  const SolveCase& c = GetParam();
  const CALCSTATE s = vimtak::testing::state_with_own_leg(c.design, c.own);
  const double load = load_of(c);
  const Displacements fe = fe_solve(s, load);
  const Displacements fine = fe_solve(s, load, DeckSettings{2 * kDeckElementsPerSegment, 1.0});
  std::printf("%s: mesh twice as fine: axle dy %+.2e, dx %+.2e relative\n", c.name,
              fine.axle_dy / fe.axle_dy - 1, fine.axle_dx / fe.axle_dx - 1);
  EXPECT_LE(std::fabs(fine.axle_dy - fe.axle_dy), kMeshTolerance * std::fabs(fe.axle_dy));
  EXPECT_LE(std::fabs(fine.axle_dx - fe.axle_dx), kMeshTolerance * std::fabs(fe.axle_dx));
}

INSTANTIATE_TEST_SUITE_P(Designs, CalculixSolve, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SolveCase>& info) {
                           return std::string(info.param.name);
                         });

// The program with the real ccx from the PATH: its JSON group agrees with its exact
// column as the solves above do.
TEST(CalculixProgram, TypicalDesignWithTheRealCcx) {
  const auto run =
      check::testing::run_check_binary({"--json", "--ccx", "prpos=1", "gs=600", "skr=10", "po=2",
                                        "parmat=3", "deln=20", "delk=12", "bn=60", "bk=40"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json doc = nlohmann::json::parse(run.out);
  const nlohmann::json& fe = doc.at("calculix");
  const nlohmann::json& exact = doc.at("exact");
  const double scale = std::hypot(exact.at("dely").get<double>(), exact.at("delx").get<double>());
  for (const char* key : {"dely", "delx", "delyr", "delxr"}) {
    EXPECT_LE(std::fabs(fe.at(key).get<double>() - exact.at(key).get<double>()),
              kShearTolerance * scale)
        << key;
  }
}

// Why the deck's Poisson's ratio is 0: with 0.3 the rigid ties that ccx puts where the
// expanded sections step make the typical leg several per cent too stiff.
TEST(CalculixChoices, PoissonRatioZeroKeepsTheSteppedLegFromStiffening) {
  const CALCSTATE s = vimtak::testing::state_with_model(vimtak::testing::kTypicalDesign);
  const std::string deck = calculix_deck(s, 733.1);
  const std::size_t elastic = deck.find("*ELASTIC\n");
  ASSERT_NE(elastic, std::string::npos);
  const std::size_t end = deck.find('\n', elastic + 9);
  ASSERT_EQ(deck.substr(end - 3, 3), ", 0");
  const std::string with_poisson = deck.substr(0, end) + ".3" + deck.substr(end);
  CcxSettings run;
  run.axle_node = deck_point_node(1);
  run.spring_end_node = deck_point_node(2);
  const CcxOutcome zero = run_ccx(deck, run);
  const CcxOutcome point_three = run_ccx(with_poisson, run);
  ASSERT_EQ(zero.status, CcxStatus::Solved) << zero.message;
  ASSERT_EQ(point_three.status, CcxStatus::Solved) << point_three.message;
  std::printf("axle dy with Poisson's ratio 0: %.7g mm, 0.3: %.7g mm\n", zero.answer.axle.vy,
              point_three.answer.axle.vy);
  EXPECT_LT(point_three.answer.axle.vy, 0.97 * zero.answer.axle.vy);
}

}  // namespace
}  // namespace vimtak::check
