// The branch and bound against every design of the grid evaluated: the same design,
// with at most a quarter of the evaluations; and the evaluations themselves, threads and
// all, against the program's own run of each design.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "check/check_design.h"
#include "core/program_start.h"
#include "drop/design_drop.h"
#include "size/box_bound.h"
#include "size_fixture.h"
#include "sweep/design_run.h"

namespace vimtak::size {
namespace {

std::string answer_text(const SizingProblem& p, const SizingAnswer& a) {
  if (a.best) return "holds: " + design_text(p, a.best->design);
  return "none holds";
}

void expect_same_answer(const SizingProblem& p, const SizingAnswer& searched,
                        const SizingAnswer& every) {
  ASSERT_EQ(answer_text(p, searched), answer_text(p, every));
  if (every.best) {
    // The same design, so vimtak's same figures; the binding requirement with them.
    EXPECT_EQ(searched.best->evaluation.result.GRES, every.best->evaluation.result.GRES);
    EXPECT_EQ(searched.best->evaluation.binding, every.best->evaluation.binding);
  }
  EXPECT_EQ(searched.grid_size, every.grid_size);
  EXPECT_EQ(every.evaluations, every.grid_size);
  EXPECT_LE(searched.evaluations * 4, every.evaluations)
      << searched.evaluations << " evaluations of " << every.evaluations;
}

struct GridCase {
  const char* name = "";
  Aircraft aircraft = {};
  const char* thickness = "";
  const char* width = "";
  Requirements requirements = {};
  DesignOverrides own = {};
  bool uniform_thickness = false, uniform_width = false;
  bool holds = true;  // whether any design of the grid holds
  // The requirement that binds the answer, where the case is there to make it bind.
  std::optional<Constraint> binds = std::nullopt;
  friend void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }
};

DesignOverrides own_material() {
  DesignOverrides own;
  own.e = 4500;  // kg/mm2: a glass-and-carbon laminate of one's own
  own.sb = 95;
  own.gam = 1.9;
  return own;
}

DesignOverrides own_leg_and_material() {
  DesignOverrides own = own_material();
  own.yn = 250;
  own.xk = 850;
  own.yk = 30;
  own.xkol = 930;
  return own;
}

Requirements with_dely(double mm) {
  Requirements r;
  r.max_dely = mm;
  return r;
}

Requirements with_screen(double margin = 1.0) {
  Requirements r;
  r.margin = margin;
  r.screen = true;
  return r;
}

Requirements with_margin(double margin) {
  Requirements r;
  r.margin = margin;
  return r;
}

// The reserve drop within the ultimate strength as well.
Requirements with_drop(Requirements r = {}) {
  r.drop = true;
  return r;
}

class AgainstEveryDesign : public ::testing::TestWithParam<GridCase> {};

TEST_P(AgainstEveryDesign, SameDesignWithAQuarterOfTheEvaluations) {
  const GridCase& c = GetParam();
  const SizingProblem p = problem_of(c.aircraft, c.thickness, c.width, c.requirements, c.own,
                                     c.uniform_thickness, c.uniform_width);
  const SearchSettings settings{4, {}};
  const SizingAnswer every = every_design(p, settings);
  const SizingAnswer searched = lightest_design(p, settings);
  EXPECT_EQ(every.best.has_value(), c.holds);
  expect_same_answer(p, searched, every);
  if (c.binds && every.best) {
    EXPECT_EQ(every.best->evaluation.binding, *c.binds);
  }
}

INSTANTIATE_TEST_SUITE_P(
    StockGrids, AgainstEveryDesign,
    ::testing::Values(
        GridCase{"TypicalSteel", {1, 600, 10, 2, 3}, "10:30:2", "40:120:10", {}, {}},
        GridCase{"TypicalCarbonFibre", {1, 600, 10, 2, 4}, "10:30:2", "40:120:10", {}, {}},
        GridCase{"MaximumWorkSteel", {0, 400, 10, 2, 3}, "6:20:2", "20:60:5", {}, {}},
        GridCase{"MaximumWorkTitaniumHeavy", {0, 900, 12, 3, 1}, "10:36:2", "30:80:5", {}, {}},
        GridCase{"OwnMaterialMaxDely",
                 {1, 500, 9, 2.5, 7},
                 "12:34:2",
                 "30:90:10",
                 with_dely(150),
                 own_material(),
                 false,
                 false,
                 true,
                 Constraint::Dely},
        GridCase{"OwnLegAndMaterialUniformWidth",
                 {1, 700, 11, 3, 7},
                 "10:40:1.5",
                 "30:120:6",
                 {},
                 own_leg_and_material(),
                 false,
                 true},
        GridCase{"CarbonFibreScreen", {1, 600, 10, 2, 4}, "10:30:2", "30:90:10", with_screen()},
        GridCase{"SteelAtALowMarginScreenReserveBinds",
                 {1, 600, 10, 2, 3},
                 "10:40:2",
                 "30:90:10",
                 with_screen(0.7),
                 {},
                 false,
                 false,
                 true,
                 Constraint::ScreenReserve},
        GridCase{"GlassFibreScreenUniformThicknessMaxDely",
                 {1, 450, 9, 2, 5},
                 "14:44:1",
                 "40:160:8",
                 [] {
                   Requirements r = with_screen(0.9);
                   r.max_dely = 320;
                   return r;
                 }(),
                 {},
                 true,
                 false},
        GridCase{
            "AluminiumAtALowMargin", {1, 600, 10, 2, 2}, "16:40:2", "40:120:8", with_margin(0.9)},
        // With the reserve drop: it holds beside the margin, the strength and the axle
        // rise, and binds where the lighter designs that hold otherwise fail it.
        GridCase{"TypicalCarbonFibreDrop", {1, 600, 10, 2, 4}, "10:30:4", "40:120:10", with_drop()},
        GridCase{"MaximumWorkSteelDrop", {0, 400, 10, 2, 3}, "6:20:2", "20:60:5", with_drop()},
        GridCase{"OwnMaterialMaxDelyDrop",
                 {1, 500, 9, 2.5, 7},
                 "12:34:2",
                 "30:90:10",
                 with_drop(with_dely(150)),
                 own_material(),
                 false,
                 false,
                 true,
                 Constraint::Dely},
        GridCase{"SteelDropBinds",
                 {1, 600, 10, 2, 3},
                 "10:40:4",
                 "30:90:10",
                 with_drop(),
                 {},
                 false,
                 false,
                 true,
                 Constraint::Drop},
        GridCase{"NothingHoldsSoLowAnAxleRise",
                 {1, 600, 10, 2, 3},
                 "10:30:2",
                 "30:90:10",
                 with_dely(20),
                 {},
                 false,
                 false,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// Aircraft, materials (the six and one's own), landing cases, margins and grids drawn
// at random; a seed of its own for each case, so that a failure names its case.
class RandomProblems : public ::testing::TestWithParam<int> {};

TEST_P(RandomProblems, SameDesignWithAQuarterOfTheEvaluations) {
  std::mt19937 random(static_cast<unsigned>(GetParam()));
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  Aircraft a;
  a.prpos = static_cast<std::int16_t>(pick(0, 1));
  a.gs = 50 * pick(6, 20);
  a.skr = pick(7, 16);
  a.po = 0.5 * pick(3, 8);
  a.parmat = static_cast<std::int16_t>(pick(1, 7));
  DesignOverrides own;
  if (a.parmat == 7) {
    own.e = 100 * pick(30, 200);
    own.sb = 5 * pick(10, 30);
    own.gam = 0.1 * pick(15, 80);
  }
  Requirements r;
  r.margin = 0.05 * pick(14, 26);
  if (pick(0, 3) == 0) r.max_dely = 10 * pick(15, 35);
  const double thin = 2 * pick(3, 10), step = pick(1, 3);
  const double narrow = 10 * pick(2, 6), width_step = 5 * pick(1, 3);
  const std::string thickness = std::to_string(static_cast<int>(thin)) + ":" +
                                std::to_string(static_cast<int>(thin + 8 * step)) + ":" +
                                std::to_string(static_cast<int>(step));
  const std::string width = std::to_string(static_cast<int>(narrow)) + ":" +
                            std::to_string(static_cast<int>(narrow + 7 * width_step)) + ":" +
                            std::to_string(static_cast<int>(width_step));
  // Drawn last, so that the draws before are those of the cases without it.
  r.drop = pick(0, 3) == 0;
  const SizingProblem p = problem_of(a, thickness, width, r, own);
  SCOPED_TRACE("prpos=" + std::to_string(a.prpos) + " gs=" + std::to_string(a.gs) +
               " skr=" + std::to_string(a.skr) + " po=" + std::to_string(a.po) +
               " parmat=" + std::to_string(a.parmat) + " margin=" + std::to_string(r.margin) +
               " thickness " + thickness + " width " + width + " max-dely " +
               (r.max_dely ? std::to_string(*r.max_dely) : "-") + (r.drop ? " drop" : ""));
  const SearchSettings settings{4, {}};
  const SizingAnswer every = every_design(p, settings);
  const SizingAnswer searched = lightest_design(p, settings);
  expect_same_answer(p, searched, every);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomProblems, ::testing::Range(1, 17));

// ---- The evaluations ------------------------------------------------------------

// The designs of a small grid and a few the model cannot take (no thickness, no
// width: they stop vimtak with a run-time error).
std::vector<GridDesign> designs_of(const SizingProblem& p) {
  std::vector<GridDesign> designs;
  for (std::uint64_t i = 0; i < p.grid.size(); ++i) designs.push_back(p.grid.design_at(i));
  return designs;
}

void expect_same_result(const sweep::DesignResult& a, const sweep::DesignResult& b) {
  EXPECT_EQ(a.ending, b.ending);
  EXPECT_EQ(a.KS, b.KS);
  EXPECT_EQ(a.PYMAX, b.PYMAX);
  EXPECT_EQ(a.DELY, b.DELY);
  EXPECT_EQ(a.DELX, b.DELX);
  EXPECT_EQ(a.NY, b.NY);
  EXPECT_EQ(a.WST, b.WST);
  EXPECT_EQ(a.GRES, b.GRES);
  EXPECT_EQ(a.SMAXMAX, b.SMAXMAX);
  EXPECT_EQ(a.ETA, b.ETA);
}

TEST(Evaluations, AreThoseOfTheSweepsOwnRunBitForBit) {
  const SizingProblem p = problem_of({1, 600, 10, 2, 4}, "10:30:4", "40:120:20");
  const std::vector<GridDesign> designs = designs_of(p);
  const std::vector<Evaluation> evaluations = evaluate_designs(p, designs, 3);
  int converged = 0;
  for (std::size_t i = 0; i < designs.size(); ++i) {
    const check::CheckInputs inputs = inputs_of(p, designs[i]);
    const sweep::DesignResult own = sweep::run_design({inputs.answers, inputs.overrides});
    SCOPED_TRACE(design_text(p, designs[i]));
    expect_same_result(evaluations[i].result, own);
    if (own.ending == sweep::DesignEnding::Converged) {
      ++converged;
      EXPECT_EQ(spring_mass(inputs), own.GRES);
      EXPECT_EQ(evaluations[i].holds, own.ETA >= 1.0);
    } else {
      EXPECT_FALSE(evaluations[i].holds);
      EXPECT_EQ(evaluations[i].binding, Constraint::Search);
    }
  }
  EXPECT_GT(converged, 10);
}

// Each thread has its own floating-point flags: a design that raises an exception
// beside others that do not spoils none of them, and is itself judged as not holding.
TEST(Evaluations, ADesignThatStopsVimtakSpoilsNoOtherOnAnotherThread) {
  SizingProblem p = problem_of({1, 600, 10, 2, 3}, "10:30:5", "40:80:20");
  std::vector<GridDesign> designs = designs_of(p);
  const std::vector<Evaluation> alone = evaluate_designs(p, designs, 1);
  // The same designs with a material the model divides by zero for (e = 0 is refused
  // by the tools' reader, not by the stages) between each of them.
  SizingProblem broken = p;
  broken.aircraft.answers.parmat = 9;  // no material: E = 0
  std::vector<Evaluation> mixed(designs.size() * 2);
  run_in_parallel(mixed.size(), 4, [&](std::size_t i) {
    const SizingProblem& which = i % 2 == 0 ? p : broken;
    mixed[i] = evaluate_design(inputs_of(which, designs[i / 2]), which.requirements, 1);
  });
  for (std::size_t i = 0; i < designs.size(); ++i) {
    SCOPED_TRACE(design_text(p, designs[i]));
    expect_same_result(mixed[2 * i].result, alone[i].result);
    EXPECT_EQ(mixed[2 * i].holds, alone[i].holds);
    EXPECT_EQ(mixed[2 * i + 1].result.ending, sweep::DesignEnding::Error);
    EXPECT_FALSE(mixed[2 * i + 1].holds);
  }
}

// A thread starts with its creator's arithmetic; the workers set the method's anew.
TEST(Evaluations, WorkersComputeInExtendedPrecisionWhateverTheirCreatorLeft) {
  const SizingProblem p = problem_of({1, 600, 10, 2, 3}, "16:24:4", "40:80:20");
  const std::vector<GridDesign> designs = designs_of(p);
  const std::vector<Evaluation> expected = evaluate_designs(p, designs, 1);
  const std::uint16_t control = x87_control();
  // 53-bit significands, as a library built for doubles may leave the unit.
  set_x87_control(static_cast<std::uint16_t>((control & ~0x0300u) | 0x0200u));
  const std::vector<Evaluation> threaded = evaluate_designs(p, designs, 3);
  set_x87_control(control);
  for (std::size_t i = 0; i < designs.size(); ++i) {
    SCOPED_TRACE(design_text(p, designs[i]));
    expect_same_result(threaded[i].result, expected[i].result);
  }
}

TEST(Search, GivesTheSameAnswerAndEvaluationsOnOneThreadAsOnMany) {
  const SizingProblem p = problem_of({1, 600, 10, 2, 4}, "10:30:2", "40:120:10");
  const SizingAnswer one = lightest_design(p, {1, {}});
  const SizingAnswer many = lightest_design(p, {6, {}});
  ASSERT_TRUE(one.best && many.best);
  EXPECT_EQ(one.best->design, many.best->design);
  EXPECT_EQ(one.evaluations, many.evaluations);
  EXPECT_EQ(one.bound_analyses, many.bound_analyses);
}

TEST(Search, ReportsProgressAsTheEvaluationsGrow) {
  const SizingProblem p = problem_of({1, 600, 10, 2, 4}, "10:30:2", "40:120:10");
  std::vector<std::uint64_t> seen;
  const SizingAnswer a = lightest_design(p, {2, [&](std::uint64_t n) { seen.push_back(n); }});
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), a.evaluations);
}

TEST(Search, NothingHoldingGivesTheClosestDesignWithWhatBindsIt) {
  const SizingProblem p = problem_of({1, 600, 10, 2, 3}, "10:20:2", "30:60:10", with_dely(20));
  const SizingAnswer a = lightest_design(p, {2, {}});
  EXPECT_FALSE(a.best);
  ASSERT_TRUE(a.closest);
  EXPECT_FALSE(a.closest->evaluation.holds);
  EXPECT_EQ(a.closest->evaluation.binding, Constraint::Dely);
  EXPECT_GT(a.closest->evaluation.result.DELY, 20);
}

// Why the bound is on the load and not on the requirements: a softer, tapered spring
// is designed for less and holds where the stiffest design of the grid does not.
TEST(Search, TheStrengthDoesNotGrowWithEverySection) {
  const SizingProblem p = problem_of({0, 400, 10, 2, 3}, "6:20:2", "20:60:5");
  GridDesign strongest;
  ASSERT_TRUE(strongest_of(p.grid, whole_grid(p.grid), strongest));
  const Evaluation stiffest = evaluate_design(inputs_of(p, strongest), p.requirements);
  EXPECT_FALSE(stiffest.holds);
  EXPECT_EQ(stiffest.binding, Constraint::Strength);
  EXPECT_LT(stiffest.room, 0.8);
  const SizingAnswer a = lightest_design(p, {2, {}});
  ASSERT_TRUE(a.best);
  EXPECT_EQ(design_text(p, a.best->design), "deln=20 delk=8 bn=60 bk=60");
}

// The mass alone lets the search pass over the heavier boxes; the bound drops the
// lighter ones that cannot hold. On this grid of 129,591 designs the search evaluates
// 3,211 of them, and 31,864 with a bound that never drops a box.
TEST(Search, TheBoundSparesMostEvaluationsOfALargerGrid) {
  const SizingProblem p = problem_of({1, 600, 10, 2, 4}, "8:40:1", "20:120:5");
  const SizingAnswer a = lightest_design(p, {4, {}});
  ASSERT_TRUE(a.best);
  EXPECT_EQ(a.grid_size, 129591u);
  EXPECT_LT(a.evaluations, 6000u);
  EXPECT_GT(a.bound_analyses, a.evaluations);
}

// Where the drop binds, the designs lighter than the answer that hold the method's
// requirements are many; the drop's bound drops them by the box. On this grid of
// 27,720 designs (the answer without the drop is 39 26 60 60, 11.643 kg) the search
// evaluates 366 of them, and 1,160 without the drop's bound.
TEST(Search, TheDropsBoundSparesEvaluationsWhereTheDropBinds) {
  const SizingProblem p = problem_of({1, 600, 10, 2, 3}, "26:40:1", "60:100:2", with_drop());
  const SizingAnswer a = lightest_design(p, {4, {}});
  ASSERT_TRUE(a.best);
  EXPECT_EQ(a.grid_size, 27720u);
  EXPECT_EQ(design_text(p, a.best->design), "deln=34 delk=26 bn=84 bk=60");
  EXPECT_EQ(a.best->evaluation.binding, Constraint::Drop);
  EXPECT_LT(a.evaluations, 700u);
}

// A box is dropped only when its strongest design misses by more than the allowance:
// under one load a softer neighbour can have up to 1.7 % more room (README).
TEST(Bound, DropsABoxOnlyBeyondTheAllowance) {
  SizingProblem p = problem_of({1, 600, 10, 2, 3}, "20:20:1", "60:60:1");
  const double load = 733.1;
  // The strongest design's margin under the load, as the bound takes it.
  p.requirements.margin = 1e-6;
  const double margin = bound_of_box(p, {0, 0, 0, 0}, load).room * 1e-6;
  ASSERT_GT(margin, 0.1);
  for (const double shortfall : {0.005, 0.015}) {
    p.requirements.margin = margin / (1 - shortfall);
    EXPECT_FALSE(bound_of_box(p, {0, 0, 0, 0}, load).excludes) << shortfall;
  }
  p.requirements.margin = margin / (1 - 0.025);
  const Bound beyond = bound_of_box(p, {0, 0, 0, 0}, load);
  EXPECT_TRUE(beyond.excludes);
  EXPECT_EQ(beyond.constraint, Constraint::Margin);
}

// The reserve drop as a requirement: the lightest design that holds the margin
// stresses the spring beyond the ultimate strength in it, so the answer is heavier and
// bound by the drop, and it is the drop that vimtak-drop simulates, figure for figure.
TEST(Drop, BindsWhereTheLighterDesignThatHoldsOtherwiseFailsIt) {
  const SizingProblem without = problem_of({1, 600, 10, 2, 3}, "10:40:4", "30:90:10");
  const SizingProblem with = problem_of({1, 600, 10, 2, 3}, "10:40:4", "30:90:10", with_drop());
  const SizingAnswer plain = lightest_design(without, {4, {}});
  const SizingAnswer dropped = lightest_design(with, {4, {}});
  ASSERT_TRUE(plain.best && dropped.best);
  EXPECT_EQ(design_text(without, plain.best->design), "deln=38 delk=26 bn=60 bk=30");
  EXPECT_EQ(design_text(with, dropped.best->design), "deln=34 delk=22 bn=80 bk=30");
  EXPECT_GT(dropped.best->evaluation.result.GRES, plain.best->evaluation.result.GRES);
  EXPECT_EQ(dropped.best->evaluation.binding, Constraint::Drop);
  EXPECT_FALSE(plain.best->evaluation.dropped);

  const Evaluation lighter =
      evaluate_design(inputs_of(with, plain.best->design), with.requirements);
  EXPECT_FALSE(lighter.holds);
  EXPECT_EQ(lighter.binding, Constraint::Drop);
  ASSERT_TRUE(lighter.dropped && lighter.drop_answered);
  EXPECT_GT(lighter.drop_stress, lighter.strength);

  const Evaluation& best = dropped.best->evaluation;
  ASSERT_TRUE(best.dropped && best.drop_answered);
  EXPECT_LE(best.drop_stress, best.strength);
  EXPECT_EQ(best.room, best.strength / best.drop_stress);
  const std::optional<MethodRun> run = check::run_method(inputs_of(with, dropped.best->design));
  ASSERT_TRUE(run);
  drop::DropChoices reserve;
  reserve.drop_case = drop::DropCase::Reserve;
  const drop::DesignDrop own = drop::drop_design(run->model, reserve);
  ASSERT_TRUE(own.drop && own.balance);
  EXPECT_EQ(best.drop_stress, own.drop->largest_stress);
  EXPECT_EQ(best.drop_balance_load, own.balance->force / drop::kGravity);
}

// A design that misses the margin is not dropped; the search still finds its drop's
// energy balance when it bounds a box, the exhaustive evaluation does not.
TEST(Drop, IsSimulatedOnlyForDesignsThatMeetTheMethodsRequirements) {
  const SizingProblem p = problem_of({1, 600, 10, 2, 3}, "20:20:1", "60:60:1", with_drop());
  const check::CheckInputs inputs = inputs_of(p, {0, 0, 0, 0});
  const Evaluation judged = evaluate_design(inputs, p.requirements, 1);
  ASSERT_EQ(judged.result.ending, sweep::DesignEnding::Converged);
  EXPECT_EQ(judged.binding, Constraint::Margin);
  EXPECT_FALSE(judged.dropped);
  EXPECT_EQ(judged.drop_balance_load, 0);
  const Evaluation for_bound = evaluate_design(inputs, p.requirements, 1, true);
  EXPECT_FALSE(for_bound.dropped);
  const std::optional<MethodRun> run = check::run_method(inputs);
  ASSERT_TRUE(run);
  drop::DropChoices reserve;
  reserve.drop_case = drop::DropCase::Reserve;
  const drop::DesignDrop balance = drop::drop_balance(run->model, reserve);
  ASSERT_TRUE(balance.balance);
  EXPECT_EQ(for_bound.drop_balance_load, balance.balance->force / drop::kGravity);
}

// The drop's part of the bound: the strongest design's stress on the exact curve under
// the force given, against the ultimate strength, with the same allowance.
TEST(Bound, TakesTheDropFromTheStrongestDesignUnderTheForceGiven) {
  const SizingProblem p = problem_of({1, 600, 10, 2, 3}, "30:30:1", "60:60:1", with_drop());
  const GridDesign strongest{0, 0, 0, 0};
  const double load = 700;  // the margin has room under it
  const Bound without = bound_of_box(p, strongest, load);
  ASSERT_FALSE(without.excludes);
  ASSERT_EQ(without.constraint, Constraint::Margin);
  // The exact curve's stress of the design under a force, as the drop tabulates it.
  const CALCSTATE model = check::set_up_record(inputs_of(p, strongest));
  const auto stress_at = [&](double force) {
    const drop::TabulatedSpring t = drop::tabulate_spring(model, drop::CurveKind::Exact, force, 2);
    return t.table->points().back().stresses;
  };
  const double strength = model.SB.value();
  for (const double force : {1500.0, 2600.0, 4000.0}) {
    const std::vector<double> stresses = stress_at(force);
    const double stress = *std::max_element(stresses.begin(), stresses.end());
    const Bound b = bound_of_box(p, strongest, load, force);
    SCOPED_TRACE(force);
    const bool drop_least = strength / stress < without.room;
    EXPECT_EQ(b.constraint, drop_least ? Constraint::Drop : Constraint::Margin);
    EXPECT_EQ(b.room, std::min(without.room, strength / stress));
    EXPECT_EQ(b.excludes, b.room * (1 + kBoundAllowance) < 1);
  }
  // Without the drop required, the force given is not looked at.
  SizingProblem plain = p;
  plain.requirements.drop = false;
  EXPECT_EQ(bound_of_box(plain, strongest, load, 4000.0).constraint, Constraint::Margin);
}

TEST(Search, TheLowestTrialLoadIsTheSearchsLast) {
  const SizingProblem p = problem_of({1, 600, 10, 2, 3}, "10:20:2", "30:60:10");
  double load = 4 * 600.0;
  for (int trial = 1; trial < 150; ++trial) {
    const double step = static_cast<double>(load / 100.0L);  // DPY, stored
    load = static_cast<double>(load - static_cast<long double>(step));
  }
  EXPECT_EQ(lowest_trial_load(p), load);
}

}  // namespace
}  // namespace vimtak::size
