// One design set up with the designer's own leg and material: bit for bit the
// program's when nothing or the program's own values are given; otherwise the model
// follows the given points and material, and at small loads equals linear theory.
#include "app/design_setup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>

#include "app/run.h"
#include "app/search.h"
#include "input/materials.h"
#include "spring/deflection.h"
#include "spring/geometry.h"
#include "support/bytes_compare.h"
#include "support/design_fixture.h"
#include "support/golden_case.h"
#include "support/linear_leg.h"
#include "support/record_compare.h"

namespace vimtak::testing {
namespace {

// Every override named, with the program's leg and the material of `parmat`.
DesignOverrides program_values(std::int16_t parmat) {
  DesignOverrides o = kProgramValues;
  const Material* m = material_of(parmat);
  o.e = m->E / 100.0L;
  o.sb = m->SB;
  o.gam = m->GAM;
  return o;
}

// The report a run writes after the set-up given, through the program's own search,
// ending and final section.
std::string report_of(CALCSTATE& s) {
  const Ending ending = search_design_load(s);
  finish_ending(s, ending, [](const CALCSTATE&) {});
  return final_report(s);
}

TEST(DesignSetUp, WithoutOverridesOrWithTheProgramsValuesIsTheReferenceBitForBit) {
  for (const char* name :
       {"typical", "mat3_max", "mat1_op", "end_trial1", "end_notconv", "fold_steel_thin"}) {
    const DesignAnswers answers = answers_of_case(name);
    CALCSTATE program{};
    apply_answers(program, answers);
    GEOMETRY(program);
    for (const bool named : {false, true}) {
      SCOPED_TRACE(std::string(name) +
                   (named ? ", the program's values named" : ", nothing given"));
      CALCSTATE s{};
      set_up_design(s, answers, named ? program_values(answers.parmat) : DesignOverrides{});
      std::string where;
      EXPECT_TRUE(same_record_bytes(s, program, where)) << "after GEOMETRY: " << where;
      EXPECT_TRUE(SameBytes(read_file(kGoldenDir + "/" + name + ".report"), report_of(s)));
    }
  }
}

TEST(DesignSetUp, AMaterialOfOnesOwnIsTheTablesWhenItHasItsNumbers) {
  for (const Material& m : kMaterials) {
    SCOPED_TRACE(m.name);
    DesignAnswers answers = kTypicalDesign;
    answers.parmat = m.code;
    CALCSTATE table = state_with_model(answers);
    answers.parmat = 7;  // no material of the table
    CALCSTATE own =
        state_with_own_leg(answers, given({{"e", m.E / 100.0L}, {"sb", m.SB}, {"gam", m.GAM}}));
    own.PARMAT = table.PARMAT;
    std::string where;
    EXPECT_TRUE(same_record_bytes(own, table, where)) << where;
    ASSERT_EQ(search_design_load(own), search_design_load(table));
    EXPECT_TRUE(same_record_bytes(own, table, where)) << "after the search: " << where;
  }
}

// Legs unlike the program's: lower and wider, a high root, a long stub, a nearly
// vertical spring, a root away from x = 0 and a datum away from the axle.
struct OwnLeg {
  const char* what;
  DesignOverrides overrides;
};

// A spring stiff enough for each of them: 30/18 mm thick, 80/60 mm wide, steel.
constexpr DesignAnswers kStifferSpring{1, 600, 10, 2, 3, 30, 18, 80, 60};

const OwnLeg kOwnLegs[] = {
    {"lower and wider", given({{"yn", 250}, {"xk", 850}, {"yk", 30}, {"xkol", 930}})},
    {"high root", given({{"yn", 1200}, {"xk", 500}, {"xkol", 560}, {"ykol", -40}})},
    {"long stub", given({{"xkol", 1300}, {"ykol", -250}})},
    {"nearly vertical spring", given({{"xn", 640}, {"yn", 600}, {"xk", 660}, {"xkol", 760}})},
    {"root off zero, datum off the axle",
     given({{"xn", 150}, {"yn", 520}, {"xk", 820}, {"yk", 110}, {"xkol", 900}, {"ykol", 60}})},
};

TEST(DesignSetUp, TheModelStandsOnTheGivenPoints) {
  for (const OwnLeg& c : kOwnLegs) {
    SCOPED_TRACE(c.what);
    const CALCSTATE s = state_with_own_leg(kTypicalDesign, c.overrides);
    const LegPoints leg = leg_of(c.overrides);
    EXPECT_EQ(s.X0[1].value(), leg.xkol / 10);
    EXPECT_EQ(s.Y0[1].value(), leg.ykol / 10);
    EXPECT_EQ(s.X0[2].value(), leg.xk / 10);
    EXPECT_EQ(s.Y0[2].value(), leg.yk / 10);
    EXPECT_EQ(s.X0[12].value(), leg.xn / 10);
    EXPECT_EQ(s.Y0[12].value(), leg.yn / 10);
    const double chord = std::hypot(leg.xk - leg.xn, leg.yk - leg.yn) / 10;
    EXPECT_NEAR(s.LRES, chord, 1e-13 * chord);
    EXPECT_NEAR(s.DZ[1], std::hypot(leg.xkol - leg.xk, leg.ykol - leg.yk) / 10, 1e-13 * chord);
    for (int i = 2; i <= 12; ++i) {
      const double t = (i - 2) / 10.0;
      EXPECT_NEAR(s.X0[i], (leg.xk + (leg.xn - leg.xk) * t) / 10, 1e-12 * chord) << "point " << i;
      EXPECT_NEAR(s.Y0[i], (leg.yk + (leg.yn - leg.yk) * t) / 10, 1e-12 * chord) << "point " << i;
      if (i < 12) {
        EXPECT_NEAR(s.DZ[i], chord / 10, 1e-12 * chord) << "segment " << i;
      }
    }
  }
}

TEST(DesignSetUp, AtASmallLoadTheMethodIsLinearTheoryOfTheGivenLeg) {
  for (const OwnLeg& c : kOwnLegs) {
    for (const double e : {21000.0, 2900.0}) {
      SCOPED_TRACE(std::string(c.what) + ", e = " + std::to_string(e));
      DesignOverrides o = c.overrides;
      o.e = e;
      CALCSTATE s = state_with_own_leg(kStifferSpring, o);
      // kg: so small that the lever arms hardly change, large enough that the steps'
      // displacements stand well above the rounding of the coordinates.
      const double load = 1e-4 * e / 21000;
      s.PYMAX = load;
      ASSERT_EQ(DEFLECTION(s), Outcome::Completed);
      const LinearLeg linear = linear_leg(kStifferSpring, leg_of(o), e * 100);
      // Both to 1e-6 of the axle's deflection (the spring end of a nearly vertical
      // spring rises far less than the axle).
      const double tolerance = 1e-6 * load * linear.axle_rise_per_kg;
      EXPECT_NEAR(s.DYM[1], load * linear.axle_rise_per_kg, tolerance);
      EXPECT_NEAR(s.DYM[2], load * linear.end_rise_per_kg, tolerance);
    }
  }
}

TEST(DesignSetUp, DeflectionsScaleAsOneOverTheModulusAtSmallLoads) {
  for (const OwnLeg& c : kOwnLegs) {
    SCOPED_TRACE(c.what);
    double rise[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
      DesignOverrides o = c.overrides;
      o.e = k == 0 ? 7200.0 : 3 * 7200.0;
      CALCSTATE s = state_with_own_leg(kStifferSpring, o);
      s.PYMAX = 1e-4;
      ASSERT_EQ(DEFLECTION(s), Outcome::Completed);
      rise[k] = s.DYM[1];
    }
    EXPECT_NEAR(rise[0] / rise[1], 3.0, 3e-6);
  }
}

// The full search of one design with its own leg and material.
CALCSTATE searched(const DesignOverrides& overrides) {
  CALCSTATE s = state_with_own_leg(kStifferSpring, overrides);
  const Ending ending = search_design_load(s);
  EXPECT_EQ(ending, Ending::Converged);
  finish_ending(s, ending, [](const CALCSTATE&) {});
  return s;
}

TEST(DesignSetUp, MassFollowsTheDensityAndMarginTheStrength) {
  const DesignOverrides leg = kOwnLegs[0].overrides;
  const CALCSTATE base = searched(leg);
  DesignOverrides denser = leg;
  denser.gam = 7.85 * 2.5;
  DesignOverrides weaker = leg;
  weaker.sb = 120 * 0.4;
  const CALCSTATE heavy = searched(denser);
  const CALCSTATE weak = searched(weaker);
  EXPECT_NEAR(heavy.GRES / base.GRES, 2.5, 1e-15);
  EXPECT_NEAR(weak.ETA / base.ETA, 0.4, 1e-15);
  // Density and strength change nothing else.
  for (const CALCSTATE* other : {&heavy, &weak}) {
    EXPECT_EQ(other->PYMAX.bits(), base.PYMAX.bits());
    EXPECT_EQ(other->DELY.bits(), base.DELY.bits());
    EXPECT_EQ(other->SMAXMAX.bits(), base.SMAXMAX.bits());
    EXPECT_EQ(other->KS, base.KS);
  }
  EXPECT_EQ(heavy.ETA.bits(), base.ETA.bits());
  EXPECT_EQ(weak.GRES.bits(), base.GRES.bits());
  // And the spring of the lower, wider leg is longer than the program's: more steel.
  const CALCSTATE program = searched({});
  EXPECT_NEAR(base.GRES / program.GRES, std::hypot(850, 220) / std::hypot(670, 360), 1e-12);
}

TEST(DesignSetUp, EveryLegTheModelTakesRunsToAnEnding) {
  for (const OwnLeg& c : kOwnLegs) {
    SCOPED_TRACE(c.what);
    CALCSTATE s = state_with_own_leg(kStifferSpring, c.overrides);
    EXPECT_EQ(search_design_load(s), Ending::Converged);
    EXPECT_TRUE(std::isfinite(s.PYMAX) && s.PYMAX > 0);
    EXPECT_TRUE(std::isfinite(s.DELY) && s.DELY > 0);
    EXPECT_TRUE(std::isfinite(s.SMAXMAX) && s.SMAXMAX > 0);
  }
}

// Why a segment may not point back towards the fuselage: the method places each point
// at or beyond the one before it, so such a spring comes out of the very first load
// step flipped outwards, its wheel end on the far side of the root.
TEST(DesignSetUp, ASpringPointingBackWouldBeFlippedAtTheFirstLoadStep) {
  const DesignOverrides back = given({{"xk", -300}, {"xkol", -220}});
  ASSERT_TRUE(design_fault(back, 3));
  CALCSTATE s = state_with_own_leg(kTypicalDesign, back);
  s.PYMAX = 1e-4;
  ASSERT_EQ(DEFLECTION(s), Outcome::Completed);
  EXPECT_LT(s.X0[2], s.X0[12]);
  EXPECT_GT(s.X[2], s.X[12]);
  EXPECT_NEAR(s.X[2] - s.X[12], s.X0[12] - s.X0[2], 1e-6);
}

}  // namespace
}  // namespace vimtak::testing
