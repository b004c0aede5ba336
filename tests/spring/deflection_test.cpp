// The incremental deflection analysis: against the linear cantilever at small loads,
// its geometric invariants, its outcomes, and bit for bit against the loop over every
// unit load and every segment written out in full.
#include "spring/deflection.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "core/run_error.h"
#include "energy/energy.h"
#include "spring/deflection_record.h"
#include "spring/stresses.h"
#include "support/design_fixture.h"
#include "support/random_designs.h"
#include "support/record_compare.h"
#include "support/written_order_deflection.h"

namespace vimtak::testing {
namespace {

// Wheel deflection per kg of a linear cantilever on the undeformed shape: the
// unit-load integral of (X0[1] - x)^2 / (E JX) along every segment, by Simpson's rule.
double linear_wheel_compliance(const CALCSTATE& s) {
  constexpr int kIntervals = 1000;
  double total = 0;
  for (int i = 1; i <= s.KT - 1; ++i) {
    const double length = s.DZ[i];
    const double h = length / kIntervals;
    double sum = 0;
    for (int k = 0; k <= kIntervals; ++k) {
      const double x = s.X0[i] + (s.X0[i + 1] - s.X0[i]) * k / kIntervals;
      const double arm = s.X0[1] - x;
      const double weight = (k == 0 || k == kIntervals) ? 1 : (k % 2 == 1 ? 4 : 2);
      sum += weight * arm * arm;
    }
    total += sum * h / 3 / (s.E * s.JX[i]);
  }
  return total;
}

CALCSTATE deflected(double load, const DesignAnswers& answers = kTypicalDesign) {
  CALCSTATE s = state_with_model(answers);
  s.PYMAX = load;
  EXPECT_EQ(DEFLECTION(s), Outcome::Completed);
  return s;
}

TEST(Deflection, SmallLoadBehavesAsALinearCantilever) {
  for (const DesignAnswers& answers :
       {kTypicalDesign, DesignAnswers{1, 600, 10, 2, 1, 30, 15, 80, 60}}) {
    const double load = 1e-4;  // the lever arms change with the deflection itself
    const CALCSTATE s = deflected(load, answers);
    const double expected = load * linear_wheel_compliance(s);
    EXPECT_NEAR(s.DYM[1], expected, expected * 1e-6);
    EXPECT_NEAR(s.APMAX, load * s.DYM[1] / 2, load * s.DYM[1] / 2 * 1e-6);
  }
}

TEST(Deflection, RootStaysAndSegmentsKeepTheirLengths) {
  for (double load : {500.0, 1500.0, 2400.0}) {
    const CALCSTATE s = deflected(load);
    EXPECT_EQ(s.X[12].bits(), s.X0[12].bits());
    EXPECT_EQ(s.Y[12].bits(), s.Y0[12].bits());
    EXPECT_EQ(s.DXM[12].value(), 0.0);
    EXPECT_EQ(s.DYM[12].value(), 0.0);
    EXPECT_EQ(s.MP[1].value(), 0.0);
    EXPECT_EQ(s.M1[1].value(), 0.0);
    EXPECT_EQ(s.DY[12].value(), 0.0);
    for (int i = 12; i >= 2; --i) {
      const double dx = s.X[i - 1] - s.X[i];
      const double dy = s.Y[i] - s.Y[i - 1];
      EXPECT_NEAR(dx * dx + dy * dy, s.DZ[i - 1] * s.DZ[i - 1], 1e-9) << "segment " << i - 1;
      EXPECT_GE(s.X[i - 1], s.X[i]) << "point " << i - 1 << " lies on the wheel side";
      EXPECT_GE(s.DYM[i - 1], 0.0) << "no point moves down";
    }
    EXPECT_GT(s.RZY, 0.0001);
    EXPECT_EQ(s.DPY.value(), load / 100);
  }
}

TEST(Deflection, SameLoadGivesTheSameResultWhateverCameBetween) {
  CALCSTATE s = state_with_model(kTypicalDesign);
  s.PYMAX = 1500;
  ASSERT_EQ(DEFLECTION(s), Outcome::Completed);
  const CALCSTATE first = s;
  s.PYMAX = 500;
  ASSERT_EQ(DEFLECTION(s), Outcome::Completed);
  s.PYMAX = 1500;
  ASSERT_EQ(DEFLECTION(s), Outcome::Completed);
  for (int i = 1; i <= 12; ++i) {
    EXPECT_EQ(s.X[i].bits(), first.X[i].bits());
    EXPECT_EQ(s.Y[i].bits(), first.Y[i].bits());
    EXPECT_EQ(s.DXM[i].bits(), first.DXM[i].bits());
    EXPECT_EQ(s.DYM[i].bits(), first.DYM[i].bits());
  }
  EXPECT_EQ(s.APMAX.bits(), first.APMAX.bits());
  EXPECT_EQ(s.RZY.bits(), first.RZY.bits());
}

TEST(Deflection, VerticalBandIsHeldAtExtendedPrecision) {
  const double nearest = 0.0001;  // the 64-bit number nearest to 0.0001 lies above 0.0001L
  ASSERT_GT(static_cast<long double>(nearest), 0.0001L);
  struct Case {
    double rzy;
    bool vertical;
  };
  const Case cases[] = {
      {0.0, true},
      {-0.0, true},
      {0.00005, true},
      {-0.00005, true},
      {std::nextafter(nearest, 0.0), true},
      {-std::nextafter(nearest, 0.0), true},
      {nearest, false},
      {-nearest, false},
      {0.0002, false},
      {-0.0002, false},
  };
  for (const Case& c : cases) EXPECT_EQ(stands_vertical(c.rzy), c.vertical) << c.rzy;
}

// A spring whose axle stub reaches slightly too far vertically for its length: under
// no load, nothing moves, so the first sweep meets the span value DZ^2 - rise^2.
CALCSTATE stub_with_span(double span) {
  CALCSTATE s = state_with_model(kTypicalDesign);
  s.X0[1] = s.X0[2];
  s.DZ[1] = 1;
  s.Y0[1] = s.Y0[2] - std::sqrt(1.0L - static_cast<long double>(span));
  s.PYMAX = 0;
  for (int i = 1; i <= 12; ++i) s.DYM[i] = -7;  // left alone by a fold-over
  return s;
}

TEST(Deflection, SlightlyNegativeSpanStandsVerticalAndGoesOn) {
  CALCSTATE s = stub_with_span(-0.00005);
  ASSERT_EQ(DEFLECTION(s), Outcome::Completed);
  EXPECT_NEAR(s.RZY, -0.00005, 1e-12);
  EXPECT_EQ(s.X[1].bits(), s.X[2].bits());
  EXPECT_EQ(s.JP, 100);
}

TEST(Deflection, FoldOverReturnsAtOnce) {
  CALCSTATE s = stub_with_span(-0.0002);
  ASSERT_EQ(DEFLECTION(s), Outcome::FoldOver);
  EXPECT_NEAR(s.RZY, -0.0002, 1e-12);
  EXPECT_LT(s.RZY, -0.0001);
  EXPECT_EQ(s.JP, 1) << "no further load step";
  EXPECT_EQ(s.PY.value(), 0.0) << "the failing step's load is not added";
  EXPECT_EQ(s.DYM[1].value(), -7.0) << "displacements keep their values";
}

TEST(Deflection, ThinSpringFoldsOverUnderAHeavyLoad) {
  CALCSTATE s = state_with_model({0, 1450, 11, 1.8, 3, 9, 8, 30, 30});
  s.PYMAX = 5800;
  EXPECT_EQ(DEFLECTION(s), Outcome::FoldOver);
  EXPECT_LT(s.RZY, -0.0001);
}

// The comparison of two records names the quantity that differs first, so that a
// failure below says which stored quantity went astray.
TEST(RecordCompare, NamesTheFirstQuantityThatDiffers) {
  const CALCSTATE model = deflected(1500);
  const struct {
    void (*change)(CALCSTATE&);
    const char* named;
  } cases[] = {
      {[](CALCSTATE& s) { s.TM1 = std::nextafter(s.TM1.value(), 2.0); }, "TM1: "},
      {[](CALCSTATE& s) { s.M1[13] = -0.0; }, "M1[13]: 0 (0x0p+0) against -0 (-0x0p+0)"},
      {[](CALCSTATE& s) { s.KS = 7; }, "KS: 0 against 7"},
      {[](CALCSTATE& s) { s.ETA = 1; }, "ETA: 0 (0x0p+0) against 1 (0x1p+0)"},
  };
  std::string where;
  EXPECT_TRUE(same_record(model, model, where));
  for (const auto& c : cases) {
    CALCSTATE changed = model;
    c.change(changed);
    ASSERT_FALSE(same_record(model, changed, where)) << c.named;
    EXPECT_TRUE(where.starts_with(c.named)) << where;
  }
}

// Deflects one copy of `model` under `load` with the program's loop and another with
// the loop as written: the same outcome and the same record byte for byte. The
// outcome goes to `outcome` when asked for.
::testing::AssertionResult deflects_as_written(const CALCSTATE& model, double load,
                                               Outcome* outcome = nullptr) {
  CALCSTATE fast = model;
  CALCSTATE plain = model;
  fast.PYMAX = load;
  plain.PYMAX = load;
  const Outcome fast_outcome = DEFLECTION(fast);
  const Outcome plain_outcome = deflection_in_written_order(plain);
  if (outcome != nullptr) *outcome = plain_outcome;
  if (fast_outcome != plain_outcome) {
    return ::testing::AssertionFailure() << "load " << load << ": another outcome";
  }
  std::string where;
  if (!same_record(fast, plain, where)) {
    return ::testing::AssertionFailure() << "load " << load << ": " << where;
  }
  return ::testing::AssertionSuccess();
}

TEST(Deflection, BitForBitTheLoopAsWritten) {
  const DesignAnswers designs[] = {
      kTypicalDesign,
      {0, 600, 10, 2, 1, 29, 24, 90, 70},
      {1, 1450, 11, 1.8, 3, 9, 8, 30, 30},   // folds over at heavy loads
      {1, 600, 10, 0.5, 5, 20, 12, 60, 40},  // glass-fibre, large deflections
      {0, 300, 8, 4, 2, -20, 12, 60, -40},   // negative sections
      {1, -600, 10, 2, 3, 20, 12, 60, 40},   // a negative load
  };
  for (const DesignAnswers& design : designs) {
    const CALCSTATE model = state_with_model(design);
    for (double load = -50; load <= 8000; load = load * 1.37 + 41) {
      ASSERT_TRUE(deflects_as_written(model, load)) << describe(design);
    }
  }
}

// Whatever an earlier analysis left in the record's working quantities (the unit
// moments above all, which the loop as written sets anew in every load step), the
// result is that of the loop as written.
TEST(Deflection, BitForBitTheLoopAsWrittenWhateverTheRecordHeld) {
  CALCSTATE model = state_with_model(kTypicalDesign);
  for (int i = 1; i <= kPointRoom; ++i) {
    model.M1[i] = 1234.5 + i;
    model.MP[i] = -77.25 * i;
    model.DY[i] = 0.5 * i;
  }
  model.TMP = 3.0;
  model.TM1 = -2.0;
  model.IT1 = 9.0;
  for (double load : {0.01, 150.0, 2600.0}) EXPECT_TRUE(deflects_as_written(model, load));
}

// Random designs and loads, thousands of analyses and hundreds of whole searches, each
// record compared byte for byte with the loop as written. A change that alters the
// stored bits only now and then (a sum added in another order changes about one trial
// load in 800) passes a few dozen hand-picked loads; it does not pass these.
// Each shard is its own test so that they run side by side.
class DeflectionStress : public ::testing::TestWithParam<int> {};

TEST_P(DeflectionStress, RandomAnalysesBitForBitTheLoopAsWritten) {
  RandomDesigns random(0x5eed0000u + static_cast<std::uint64_t>(GetParam()));
  constexpr int kDesigns = 100;
  constexpr int kLoadsPerDesign = 10;
  int folded = 0;
  for (int d = 0; d < kDesigns; ++d) {
    const DesignAnswers design = random.design();
    const CALCSTATE model = state_with_model(design);
    for (int k = 0; k < kLoadsPerDesign; ++k) {
      Outcome outcome = Outcome::Completed;
      ASSERT_TRUE(deflects_as_written(model, random.load(), &outcome)) << describe(design);
      if (outcome == Outcome::FoldOver) ++folded;
    }
  }
  // Both outcomes are met often enough to count.
  EXPECT_GT(folded, kDesigns * kLoadsPerDesign / 20);
  EXPECT_LT(folded, kDesigns * kLoadsPerDesign * 19 / 20);
}

TEST_P(DeflectionStress, RandomSearchesBitForBitTheLoopAsWritten) {
  RandomDesigns random(0x5ea4c000u + static_cast<std::uint64_t>(GetParam()));
  constexpr int kSearches = 40;
  int trials = 0;
  for (int n = 0; n < kSearches; ++n) {
    const DesignAnswers design = random.design();
    CALCSTATE fast = state_with_model(design);
    CALCSTATE plain = fast;
    // The search's own sequence of trial loads: each rejected trial lowers PYMAX by
    // its load step, and the next trial deflects the spring under the lowered load.
    for (int ks = 1; ks <= kTrialLimit; ++ks) {
      fast.KS = plain.KS = static_cast<std::int16_t>(ks);
      const Outcome fast_outcome = DEFLECTION(fast);
      const Outcome plain_outcome = deflection_in_written_order(plain);
      ++trials;
      ASSERT_EQ(fast_outcome, plain_outcome) << describe(design) << ", trial " << ks;
      std::string where;
      ASSERT_TRUE(same_record(fast, plain, where))
          << describe(design) << ", trial " << ks << ": " << where;
      if (plain_outcome == Outcome::FoldOver) break;
      STRESSES(fast);
      STRESSES(plain);
      const bool too_high = ENERGY(fast);
      ASSERT_EQ(ENERGY(plain), too_high) << describe(design) << ", trial " << ks;
      if (!too_high) break;
    }
  }
  // Long searches are among them, not only designs accepted or folded at once.
  EXPECT_GT(trials, kSearches * 10);
}

// Two analyses side by side: each record and outcome bit for bit what the loop as
// written gives it alone, whatever the other does. Half the pairs are two loads on one
// design, as the search takes them, half two designs; among them one folds over while
// the other goes on, either one first, at any load step.
TEST_P(DeflectionStress, RandomPairsSideBySideBitForBitTheLoopAsWritten) {
  RandomDesigns random(0x5ea20000u + static_cast<std::uint64_t>(GetParam()));
  constexpr int kPairs = 200;
  int first_folded_alone = 0;
  int second_folded_alone = 0;
  for (int n = 0; n < kPairs; ++n) {
    const DesignAnswers design = random.design();
    const DesignAnswers other = n % 2 == 0 ? design : random.design();
    CALCSTATE a = state_with_model(design);
    CALCSTATE b = state_with_model(other);
    a.PYMAX = random.load();
    b.PYMAX = random.load();
    CALCSTATE plain_a = a;
    CALCSTATE plain_b = b;
    const Outcome expected_a = deflection_in_written_order(plain_a);
    const Outcome expected_b = deflection_in_written_order(plain_b);
    Outcome a_outcome = Outcome::Completed;
    Outcome b_outcome = Outcome::Completed;
    const std::string loads = describe(design) + " at " + std::to_string(a.PYMAX.value()) + ", " +
                              describe(other) + " at " + std::to_string(b.PYMAX.value());
    ASSERT_TRUE(deflect_two(a, b, a_outcome, b_outcome)) << loads;
    ASSERT_EQ(a_outcome, expected_a) << loads;
    ASSERT_EQ(b_outcome, expected_b) << loads;
    std::string where;
    ASSERT_TRUE(same_record(a, plain_a, where)) << loads << ": the first, " << where;
    ASSERT_TRUE(same_record(b, plain_b, where)) << loads << ": the second, " << where;
    if (expected_a == Outcome::FoldOver && expected_b == Outcome::Completed) ++first_folded_alone;
    if (expected_b == Outcome::FoldOver && expected_a == Outcome::Completed) ++second_folded_alone;
  }
  EXPECT_GT(first_folded_alone, kPairs / 20);
  EXPECT_GT(second_folded_alone, kPairs / 20);
}

// The same on legs of one's own. With the root off x = 0 the unit-load moments
// X[J] - X[I] are rounded differences, so pairs that are equal on the program's leg
// (the last two of a load step above all) differ here, and every quantity the analysis
// leaves in the record, also those that reach no output (TM1, IT1, M1, MP), is held to
// the loop as written: alone and side by side.
TEST_P(DeflectionStress, RandomOwnLegsBitForBitTheLoopAsWritten) {
  RandomDesigns random(0x5e1e0000u + static_cast<std::uint64_t>(GetParam()));
  constexpr int kLegs = 60;
  constexpr int kLoadsPerLeg = 6;
  int folded = 0;
  for (int n = 0; n < kLegs; ++n) {
    const DesignAnswers design = random.design();
    const DesignOverrides leg = random.own_leg();
    const CALCSTATE model = state_with_own_leg(design, leg);
    const std::string named = describe(design) + ", " + describe(leg);
    for (int k = 0; k < kLoadsPerLeg; ++k) {
      Outcome outcome = Outcome::Completed;
      ASSERT_TRUE(deflects_as_written(model, random.load(), &outcome)) << named;
      if (outcome == Outcome::FoldOver) ++folded;
    }
    CALCSTATE a = model;
    CALCSTATE b = n % 2 == 0 ? model : state_with_own_leg(random.design(), random.own_leg());
    a.PYMAX = random.load();
    b.PYMAX = random.load();
    CALCSTATE plain_a = a;
    CALCSTATE plain_b = b;
    const Outcome expected_a = deflection_in_written_order(plain_a);
    const Outcome expected_b = deflection_in_written_order(plain_b);
    Outcome a_outcome = Outcome::Completed;
    Outcome b_outcome = Outcome::Completed;
    ASSERT_TRUE(deflect_two(a, b, a_outcome, b_outcome)) << named;
    ASSERT_EQ(a_outcome, expected_a) << named;
    ASSERT_EQ(b_outcome, expected_b) << named;
    std::string where;
    ASSERT_TRUE(same_record(a, plain_a, where)) << named << ": the first, " << where;
    ASSERT_TRUE(same_record(b, plain_b, where)) << named << ": the second, " << where;
  }
  EXPECT_GT(folded, kLegs * kLoadsPerLeg / 20);
  EXPECT_LT(folded, kLegs * kLoadsPerLeg * 19 / 20);
}

INSTANTIATE_TEST_SUITE_P(Shards, DeflectionStress, ::testing::Range(0, 8));

// Loads so small that the load-step moments are denormal 64-bit numbers, whose halves
// are not exact: such steps keep the division by 2 where it is written.
TEST(Deflection, TinyLoadsBitForBitTheLoopAsWritten) {
  for (const DesignAnswers& design :
       {kTypicalDesign, DesignAnswers{0, 300, 8, 4, 2, -20, 12, 60, -40}}) {
    const CALCSTATE model = state_with_model(design);
    for (double load : {1e-290, 3e-306, 1e-309, 7e-311, 5e-322, 4.9e-324, -1e-309}) {
      ASSERT_TRUE(deflects_as_written(model, load)) << describe(design);
    }
  }
}

// Trials that divide by zero: a segment of zero bending stiffness (no material, or a
// section of zero width) or of zero length. The run stops in the first load step;
// which code it stops with depends on the first pair that divides by zero, and on
// whether an overflow comes before it. And trials that only overflow.
struct ZeroDivisorCase {
  const char* name;
  double load;
  void (*change)(CALCSTATE&);
  int code;
};

void PrintTo(const ZeroDivisorCase& c, std::ostream* out) {
  *out << c.name;
}

// Segment `i` stands vertical: its far point directly below its near one.
void stand_vertical(CALCSTATE& s, int i) {
  s.X0[i] = s.X0[i + 1];
  s.Y0[i] = s.Y0[i + 1] - s.DZ[i];
  const double dx = s.X0[i] - s.X0[i - 1];
  const double dy = s.Y0[i] - s.Y0[i - 1];
  s.DZ[i - 1] = std::sqrt(dx * dx + dy * dy);
}

// Makes the first row's integral of segment `i` in the first load step about `target`
// by scaling its JX: the row's sum is the integral alone when every other segment is
// all but rigid, under a single step of the same size.
void scale_first_integral(CALCSTATE& s, int i, double target) {
  CALCSTATE probe = s;
  probe.KP = 1;
  probe.PYMAX = static_cast<double>(s.PYMAX / static_cast<long double>(s.KP));
  for (int k = 1; k <= probe.KT - 1; ++k) {
    if (k != i) probe.JX[k] = 1e300;
  }
  deflection_in_written_order(probe);
  s.JX[i] = s.JX[i] * (probe.DY[1] / target);
}

const ZeroDivisorCase kZeroDivisorCases[] = {
    {"no material", 2400, [](CALCSTATE& s) { s.E = 0; }, 200},
    {"no material, no load: 0 / 0", 0, [](CALCSTATE& s) { s.E = 0; }, 207},
    {"axle stub of no stiffness", 2400, [](CALCSTATE& s) { s.JX[1] = 0; }, 200},
    {"a middle section of zero width", 2400, [](CALCSTATE& s) { s.JX[6] = 0; }, 200},
    {"a middle section of zero width, no load", 0, [](CALCSTATE& s) { s.JX[6] = 0; }, 207},
    {"root section of zero width", -800, [](CALCSTATE& s) { s.JX[11] = 0; }, 200},
    // The segment's own unit force gives 0 / 0, the wheel's unit force comes first.
    {"a vertical segment of zero width", 2400,
     [](CALCSTATE& s) {
       stand_vertical(s, 6);
       s.JX[6] = 0;
     },
     200},
    // The first row's sum overflows at segment 3, before segment 11 divides by zero.
    {"an overflowing sum before a zero width", 2400,
     [](CALCSTATE& s) {
       scale_first_integral(s, 2, 1e308);
       scale_first_integral(s, 3, 1e308);
       s.JX[11] = 0;
     },
     205},
    {"a segment of zero length", 2400, [](CALCSTATE& s) { s.DZ[4] = 0; }, 200},
    // No zero divisor: the program's loop takes the pairs in its own order, and every
    // failure it can meet is an overflow, wherever it comes.
    {"an overflowing sum", 2400,
     [](CALCSTATE& s) {
       scale_first_integral(s, 2, 1e308);
       scale_first_integral(s, 3, 1e308);
     },
     205},
    {"an overflowing integral", 2400,
     [](CALCSTATE& s) {
       scale_first_integral(s, 5, 1e308);
       s.JX[5] = s.JX[5] / 4;
     },
     205},
    {"a segment all but of zero length", 2400, [](CALCSTATE& s) { s.DZ[4] = 1e-308; }, 205},
};

class DeflectionZeroDivisor : public ::testing::TestWithParam<ZeroDivisorCase> {
 protected:
  CALCSTATE model() const {
    CALCSTATE s = state_with_model(kTypicalDesign);
    s.PYMAX = GetParam().load;
    GetParam().change(s);
    return s;
  }
};

TEST_P(DeflectionZeroDivisor, StopsWithTheCodeOfTheLoopAsWritten) {
  const CALCSTATE s = model();
  EXPECT_EXIT(
      {
        CALCSTATE plain = s;
        enable_floating_point_stop();
        deflection_in_written_order(plain);
        settle_floating_point();
      },
      ::testing::ExitedWithCode(GetParam().code), "")
      << "the loop as written";
  EXPECT_EXIT(
      {
        CALCSTATE fast = s;
        enable_floating_point_stop();
        DEFLECTION(fast);
      },
      ::testing::ExitedWithCode(GetParam().code), "")
      << "the program's loop";
}

// Without the stop, the infinities and not-a-numbers are bit for bit those of the loop
// as written.
TEST_P(DeflectionZeroDivisor, WithoutTheStopBitForBitTheLoopAsWritten) {
  CALCSTATE fast = model();
  CALCSTATE plain = fast;
  ASSERT_EQ(DEFLECTION(fast), deflection_in_written_order(plain));
  std::string where;
  EXPECT_TRUE(same_record(fast, plain, where)) << where;
}

// Side by side with a sound analysis, in either place, nothing stops the run: the two
// are reported as not deflected together (and are then deflected one by one, where the
// stop above names the failure).
TEST_P(DeflectionZeroDivisor, SideBySideNothingStops) {
  const CALCSTATE failing = model();
  CALCSTATE sound = state_with_model(kTypicalDesign);
  sound.PYMAX = 2400;
  EXPECT_EXIT(
      {
        CALCSTATE a = sound;
        CALCSTATE b = failing;
        Outcome a_outcome = Outcome::Completed;
        Outcome b_outcome = Outcome::Completed;
        enable_floating_point_stop();
        const bool second_failing = deflect_two(a, b, a_outcome, b_outcome);
        a = failing;
        b = sound;
        const bool first_failing = deflect_two(a, b, a_outcome, b_outcome);
        settle_floating_point();
        std::_Exit(second_failing || first_failing ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, DeflectionZeroDivisor, ::testing::ValuesIn(kZeroDivisorCases));

// A record takes over what DEFLECTION wrote into another one that held the same
// inputs: it is then as if it had been deflected itself. Nothing else comes over: not
// the other record's own quantities, nor its DYM and DXM after a fold-over, which
// DEFLECTION leaves as they were.
TEST(Deflection, TakenOverAsIfDeflectedItself) {
  CALCSTATE model = state_with_model({1, 1450, 11, 1.8, 3, 9, 8, 30, 30});
  model.PYMAX = 100;
  ASSERT_EQ(DEFLECTION(model), Outcome::Completed);  // DYM and DXM of an earlier trial
  const struct {
    double load;
    Outcome outcome;
  } trials[] = {{200, Outcome::Completed}, {5800, Outcome::FoldOver}};
  for (const auto& [load, outcome] : trials) {
    CALCSTATE direct = model;
    direct.PYMAX = load;
    CALCSTATE from = direct;
    CALCSTATE to = direct;
    ASSERT_EQ(DEFLECTION(direct), outcome) << "load " << load;
    from.SMAXMAX = 123;
    from.WST = -4;
    for (int i = 1; i <= kPointRoom; ++i) {
      from.DYM[i] = 77.5 + i;
      from.DXM[i] = -3.25 * i;
    }
    ASSERT_EQ(DEFLECTION(from), outcome);
    take_deflection(to, from, outcome);
    std::string where;
    EXPECT_TRUE(same_record(to, direct, where)) << "load " << load << ": " << where;
  }
}

// Records that cannot be deflected side by side; the records are left to be deflected
// one by one.
TEST(Deflection, SideBySideOnlyWithTheSamePointsAndLoadSteps) {
  const CALCSTATE model = state_with_model(kTypicalDesign);
  const struct {
    const char* name;
    void (*change)(CALCSTATE&);
  } cases[] = {
      {"fewer points", [](CALCSTATE& s) { s.KT = static_cast<std::int16_t>(s.KT - 1); }},
      {"fewer load steps", [](CALCSTATE& s) { s.KP = static_cast<std::int16_t>(s.KP - 1); }},
  };
  for (const auto& c : cases) {
    CALCSTATE a = model;
    CALCSTATE b = model;
    a.PYMAX = b.PYMAX = 2400;
    c.change(b);
    Outcome a_outcome = Outcome::Completed;
    Outcome b_outcome = Outcome::Completed;
    EXPECT_FALSE(deflect_two(a, b, a_outcome, b_outcome)) << c.name;
    EXPECT_FALSE(deflect_two(b, a, b_outcome, a_outcome)) << c.name;
  }
  CALCSTATE a = model;
  CALCSTATE b = model;
  a.PYMAX = b.PYMAX = 2400;
  Outcome a_outcome = Outcome::FoldOver;
  Outcome b_outcome = Outcome::FoldOver;
  EXPECT_TRUE(deflect_two(a, b, a_outcome, b_outcome)) << "the same points and load steps";
  EXPECT_EQ(a_outcome, Outcome::Completed);
  EXPECT_EQ(b_outcome, Outcome::Completed);
}

}  // namespace
}  // namespace vimtak::testing
