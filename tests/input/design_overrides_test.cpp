// The designer's own leg and material: which inputs the model can take, with the
// message for each it cannot, and how a given value enters the record.
#include "input/design_overrides.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/calcstate.h"
#include "input/materials.h"
#include "support/design_fixture.h"

namespace vimtak {
namespace {

using testing::given;
using testing::kProgramValues;

constexpr double kInf = std::numeric_limits<double>::infinity();
// NaN compares false with every number, so a bounds check such as e <= 0 would let it through; its
// row asks for the separate "not a finite number" refusal.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Rejected {
  const char* what;
  DesignOverrides overrides;
  // Code 3, steel, supplies e, sb and gam from the table, so those rows can fail only on the value
  // or point they give; 7 and 0 name no material and leave the set of three to be checked.
  std::int16_t parmat;
  // The input to blame. When two points clash it is the one the row gave, not the program's point
  // it ran into: xk when the spring end moves to the root, xn when the root moves to the spring
  // end.
  const char* input;
  const char* message;
};

// A row gives just what it changes; the rest is the program's leg, in mm: root (0, 400), spring
// end (670, 40), axle (750, 0). So xk=800 alone lies beyond the axle. The order of the points has
// no tolerance: 669.9999999999999 is still short of 670, and the message has to print enough
// digits to show it.
const Rejected kRejected[] = {
    {"infinite root", given({{"xn", kInf}}), 3, "xn", "xn=inf is not a finite number"},
    {"not-a-number axle", given({{"ykol", kNaN}}), 3, "ykol", "ykol=nan is not a finite number"},
    {"infinite modulus", given({{"e", -kInf}}), 3, "e", "e=-inf is not a finite number"},
    {"zero modulus", given({{"e", 0.0}}), 3, "e",
     "e=0: the modulus of elasticity must be above 0 kg/mm²"},
    {"negative modulus", given({{"e", -21000.0}}), 3, "e",
     "e=-21000: the modulus of elasticity must be above 0 kg/mm²"},
    {"zero strength", given({{"sb", 0.0}}), 3, "sb",
     "sb=0: the ultimate strength must be above 0 kg/mm²"},
    {"negative density", given({{"gam", -7.85}}), 3, "gam",
     "gam=-7.85: the density must be above 0 g/cm³"},
    {"negative zero density", given({{"gam", -0.0}}), 3, "gam",
     "gam=-0: the density must be above 0 g/cm³"},
    {"own modulus without a material", given({{"e", 21000.0}}), 7, "parmat",
     "parmat=7 names none of the six materials: a material of your own needs e, sb and gam, "
     "and sb, gam are missing"},
    {"two of three without a material", given({{"e", 21000.0}, {"gam", 7.85}}), 0, "parmat",
     "parmat=0 names none of the six materials: a material of your own needs e, sb and gam, "
     "and sb is missing"},
    {"spring end on the root", given({{"xk", 0.0}, {"yk", 400.0}}), 3, "xk",
     "the spring's wheel end (xk, yk) = (0, 400) mm is its root (xn, yn): the spring's chord "
     "has no length"},
    {"root moved onto the spring end", given({{"xn", 670.0}, {"yn", 40.0}}), 3, "xn",
     "the spring's wheel end (xk, yk) = (670, 40) mm is its root (xn, yn): the spring's chord "
     "has no length"},
    {"axle on the spring end", given({{"xkol", 670.0}, {"ykol", 40.0}}), 3, "xkol",
     "the wheel axle (xkol, ykol) = (670, 40) mm is the spring's wheel end (xk, yk): the axle "
     "stub has no length"},
    {"spring end moved onto the axle", given({{"xk", 750.0}, {"yk", 0.0}}), 3, "xk",
     "the wheel axle (xkol, ykol) = (750, 0) mm is the spring's wheel end (xk, yk): the axle "
     "stub has no length"},
    {"spring pointing back", given({{"xk", -100.0}}), 3, "xk",
     "the spring's wheel end xk=-100 mm lies nearer the fuselage than its root xn=0 mm: the "
     "spring must run from the root outwards (xk >= xn)"},
    {"root beyond the spring end", given({{"xn", 700.0}}), 3, "xn",
     "the spring's wheel end xk=670 mm lies nearer the fuselage than its root xn=700 mm: the "
     "spring must run from the root outwards (xk >= xn)"},
    {"axle stub pointing back", given({{"xkol", 600.0}}), 3, "xkol",
     "the wheel axle xkol=600 mm lies nearer the fuselage than the spring's wheel end xk=670 "
     "mm: the axle stub must point outwards (xkol >= xk)"},
    {"spring end beyond the axle", given({{"xk", 800.0}}), 3, "xk",
     "the wheel axle xkol=750 mm lies nearer the fuselage than the spring's wheel end xk=800 "
     "mm: the axle stub must point outwards (xkol >= xk)"},
    {"a hair inside", given({{"xkol", 669.9999999999999}}), 3, "xkol",
     "the wheel axle xkol=669.9999999999999 mm lies nearer the fuselage than the spring's "
     "wheel end xk=670 mm: the axle stub must point outwards (xkol >= xk)"},
};

TEST(DesignOverrides, RejectsWhatTheModelCannotTakeWithItsReason) {
  for (const Rejected& c : kRejected) {
    SCOPED_TRACE(c.what);
    const std::optional<DesignFault> fault = design_fault(c.overrides, c.parmat);
    // ASSERT leaves the test at the first row without a fault, because the next two lines read
    // through the optional.
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->input, c.input);
    EXPECT_EQ(fault->message, c.message);
  }
}

struct Accepted {
  const char* what;
  DesignOverrides overrides;
  std::int16_t parmat;
};

// Rows on the permitted side of the limits. Equal x is allowed while the two points differ: with
// xn = xk = 670 the chord still runs from y = 400 to 40, 360 mm. Code 7 passes when no material
// value is given or when all three are, and 5e-324 is the smallest double above 0.
const Accepted kAccepted[] = {
    {"nothing given", {}, 3},
    {"nothing given, no material: the run's own error 200 follows", {}, 7},
    {"the program's values named", kProgramValues, 3},
    {"a root high above the axle", given({{"yn", 1500.0}}), 3},
    {"a root below the spring end: the spring runs upwards", given({{"yn", 10.0}}), 3},
    {"a long axle stub", given({{"xkol", 2000.0}, {"ykol", -300.0}}), 3},
    {"a vertical axle stub", given({{"xkol", 670.0}, {"ykol", -100.0}}), 3},
    {"a nearly vertical spring", given({{"xn", 669.0}}), 3},
    {"a vertical spring", given({{"xn", 670.0}}), 3},
    {"a root away from x = 0", given({{"xn", 120.0}, {"xk", 800.0}, {"xkol", 880.0}}), 3},
    {"a datum away from the axle", given({{"yn", 450.0}, {"yk", 90.0}, {"ykol", 50.0}}), 3},
    {"a stiffer steel only", given({{"e", 22000.0}}), 3},
    {"a material of one's own whatever the code",
     given({{"e", 4500.0}, {"sb", 90.0}, {"gam", 2.0}}), 7},
    {"the smallest positive values", given({{"e", 5e-324}, {"sb", 5e-324}, {"gam", 5e-324}}), 0},
};

TEST(DesignOverrides, TakesEveryLegTheModelRepresents) {
  for (const Accepted& c : kAccepted) {
    SCOPED_TRACE(c.what);
    const std::optional<DesignFault> fault = design_fault(c.overrides, c.parmat);
    // The streamed text is evaluated only when the expectation fails, which is when fault holds a
    // value, so the arrow does not read an empty optional.
    EXPECT_FALSE(fault) << fault->message;
  }
}

TEST(DesignOverrides, AbsentPointsAreTheProgramsLeg) {
  // A point given by halves keeps its other half from the program's leg: xk stays 670 beside
  // yk=25, and ykol stays 0 beside xkol=900.
  const LegPoints leg = leg_of(given({{"yk", 25.0}, {"xkol", 900.0}}));
  EXPECT_EQ(leg.xn, 0.0);
  EXPECT_EQ(leg.yn, 400.0);
  EXPECT_EQ(leg.xk, 670.0);
  EXPECT_EQ(leg.yk, 25.0);
  EXPECT_EQ(leg.xkol, 900.0);
  EXPECT_EQ(leg.ykol, 0.0);
  EXPECT_FALSE(any_given({}));
  EXPECT_TRUE(any_given(given({{"gam", 1.0}})));
}

TEST(DesignOverrides, NamesTheInputsAsTheColumnsDo) {
  DesignOverrides o;
  double value = 1;
  for (const char* name : {"xn", "yn", "xk", "yk", "xkol", "ykol", "e", "sb", "gam"}) {
    const OverrideInput* input = override_input_named(name);
    ASSERT_NE(input, nullptr) << name;
    // The lookup yields a pointer to a member of DesignOverrides. The names receive 1 to 9 in list
    // order, so xn, the first, must hold 1, ykol, the sixth, 6 and gam, the last, 9.
    o.*input->value = value++;
  }
  EXPECT_EQ(*o.xn, 1);
  EXPECT_EQ(*o.ykol, 6);
  EXPECT_EQ(*o.gam, 9);
  EXPECT_EQ(override_input_named("XN"), nullptr);
  EXPECT_EQ(override_input_named("deln"), nullptr);
}

// A set-up as apply_answers leaves it for the typical steel design.
CALCSTATE steel_set_up() {
  CALCSTATE s{};
  // In the dialog's order: landing case, weight, wing area, tyre pressure, material, root and end
  // thickness, root and end width. The 3 picks steel.
  apply_answers(s, {1, 600, 10, 2, 3, 20, 12, 60, 40});
  return s;
}

TEST(DesignOverrides, TakesTheAxleInMillimetresAndTheModulusInKgPerSquareMillimetre) {
  CALCSTATE s = steel_set_up();
  apply_overrides(
      s, given({{"xkol", 933.3}, {"ykol", -12.5}, {"e", 7250.5}, {"sb", 95.5}, {"gam", 2.6}}));
  EXPECT_EQ(s.XKOL.value(), 933.3 / 10.0);  // the 64-bit quotient, as the program divides
  EXPECT_EQ(s.YKOL.value(), -1.25);
  // 7250.5 kg/mm² times 100 is 725050 kg/cm²; sb and gam enter unscaled.
  EXPECT_EQ(s.E.value(), 725050.0);
  EXPECT_EQ(s.SB.value(), 95.5);
  EXPECT_EQ(s.GAM.value(), 2.6);
}

TEST(DesignOverrides, LeaveTheSetUpAsItIsWhenAbsentOrTheSame) {
  const CALCSTATE fresh = steel_set_up();
  for (const DesignOverrides& o :
       {DesignOverrides{},
        given({{"xkol", 750.0}, {"ykol", 0.0}, {"e", 21000.0}, {"sb", 120.0}, {"gam", 7.85}})}) {
    CALCSTATE s = fresh;
    apply_overrides(s, o);
    // Bits are compared because == on the values would accept -0.0 for the YKOL of 0.0 and miss a
    // change of sign.
    for (const Real CALCSTATE::*field :
         {&CALCSTATE::XKOL, &CALCSTATE::YKOL, &CALCSTATE::E, &CALCSTATE::SB, &CALCSTATE::GAM})
      EXPECT_EQ((s.*field).bits(), (fresh.*field).bits());
  }
}

TEST(DesignOverrides, EveryMaterialOfTheTableReadsBackFromItsOwnNumbers) {
  for (const Material& m : kMaterials) {
    SCOPED_TRACE(m.name);
    CALCSTATE s{};
    apply_answers(s, {1, 600, 10, 2, m.code, 20, 12, 60, 40});
    const CALCSTATE table = s;
    // The table keeps E in kg/cm² and the override is in kg/mm², so E goes through a division and
    // a multiplication by 100; steel's 2100000 becomes 21000 and must return to the same bits.
    apply_overrides(s, given({{"e", m.E / 100.0}, {"sb", m.SB}, {"gam", m.GAM}}));
    EXPECT_EQ(s.E.bits(), table.E.bits());
    EXPECT_EQ(s.SB.bits(), table.SB.bits());
    EXPECT_EQ(s.GAM.bits(), table.GAM.bits());
  }
}

}  // namespace
}  // namespace vimtak
