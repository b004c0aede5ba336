// The energy balance and the design margins on records with hand-chosen values.
#include "energy/energy.h"

#include <gtest/gtest.h>

#include <string>

#include "core/run_error.h"
#include "input/readdata.h"

namespace vimtak::testing {
namespace {

// A judged trial: 421 kg on a tyre at the reference pressure (PMD = 842 kg), so the
// tyre takes half its largest deflection and a quarter of its largest work.
CALCSTATE trial(std::int16_t prpos) {
  CALCSTATE s{};
  s.PRPOS = prpos;
  s.GS = 600;
  s.SKR = 10;
  set_up_trial_load_and_tyre(s);
  s.PO = 2;
  s.PARMAT = 3;
  set_up_material_landing_and_axle(s);
  s.PYMAX = 421;
  s.DPY = 4.21;
  s.Y0[1] = 0;
  s.Y[1] = 10;  // the axle rose 10 cm
  s.X0[1] = 75;
  s.X[1] = 78;
  s.Y0[2] = 4;
  s.Y[2] = 12;
  s.X0[2] = 67;
  s.X[2] = 69;
  s.APMAX = 1000;
  return s;
}

TEST(Energy, QuantitiesOfAJudgedTrial) {
  CALCSTATE s = trial(1);
  ENERGY(s);
  EXPECT_EQ(s.DELY.value(), 10.0);
  EXPECT_EQ(s.DELX.value(), 3.0);
  EXPECT_EQ(s.DELYR.value(), 8.0);
  EXPECT_EQ(s.DELXR.value(), 2.0);
  EXPECT_NEAR(s.ARESS, 98.1, 1e-12);
  EXPECT_EQ(s.PMD.value(), 842.0);
  EXPECT_NEAR(s.DPN, 0.036, 1e-15);
  EXPECT_EQ(s.DPP.value(), s.DPN.value());
  EXPECT_NEAR(s.DCT, 0.1 + 0.036, 1e-15);
  EXPECT_EQ(s.APNEV.value(), 75.75);
  EXPECT_NEAR(s.WST, (75.75 + 98.1) * 2, 1e-12);
  EXPECT_NEAR(s.NY, 2.0 * 421 / 600 + 2.0 / 3, 1e-15);
  const double vy = s.VY;
  EXPECT_NEAR(s.WPOS, (1 - 2.0 / 3) * 9.81 * 0.136 * 600 + vy * 600 * vy / 2, 1e-9);
}

TEST(Energy, MaximumWorkHasNoTravelTerm) {
  for (std::int16_t prpos : {0, 2, -1}) {
    CALCSTATE s = trial(prpos);
    ENERGY(s);
    const double vy = s.VY;
    EXPECT_NEAR(s.WPOS, vy * 600 * vy / 2, 1e-9) << "landing case " << prpos;
    EXPECT_EQ(s.L.value(), 1.0);
  }
}

TEST(Energy, TyreDeflectionIsLimitedButItsWorkIsNot) {
  struct Case {
    double load;
    double dpp;
    double apnev;
  };
  const Case cases[] = {
      {842, 0.072, 303},         // exactly the largest deflection: DPN itself
      {1684, 0.072, 4 * 303.0},  // twice the load: deflection held, work four times
      {421, 0.036, 75.75},
  };
  for (const Case& c : cases) {
    CALCSTATE s = trial(1);
    s.PYMAX = c.load;
    ENERGY(s);
    EXPECT_NEAR(s.DPP, c.dpp, 1e-15) << c.load;
    EXPECT_NEAR(s.APNEV, c.apnev, 1e-9) << c.load;
  }
}

// Chooses the spring work so that the two legs absorb `ratio` times the norm.
CALCSTATE trial_absorbing(long double ratio) {
  CALCSTATE s = trial(0);
  ENERGY(s);
  const long double wanted_aress = s.WPOS * ratio / 2 - s.APNEV;
  s.APMAX = wanted_aress / 0.0981L;
  s.PYMAX = 421;
  return s;
}

TEST(Energy, VerdictLowersOnlyAboveOnePercent) {
  struct Case {
    long double ratio;
    bool too_high;
  };
  const Case cases[] = {
      {1.0101L, true}, {1.02L, true}, {1.0099L, false}, {1.0L, false}, {0.5L, false}, {0.0L, false},
  };
  for (const Case& c : cases) {
    CALCSTATE s = trial_absorbing(c.ratio);
    const bool too_high = ENERGY(s);
    EXPECT_EQ(too_high, c.too_high) << static_cast<double>(c.ratio);
    EXPECT_EQ(s.PYMAX.value(), c.too_high ? 421 - 4.21 : 421) << static_cast<double>(c.ratio);
  }
}

// The constants 0.0981, 0.01 and 9.81 enter at extended precision. Each row is a
// record for which the constant rounded to 64 bits first would change the last bit of
// the stored quantity, so the row tells the two apart.
struct ExtendedConstantCase {
  const char* quantity;  // ARESS, DCT or WPOS
  double APMAX;
  double Y1;  // the axle's height after the deflection (DELY, from the undeformed 0)
};

void PrintTo(const ExtendedConstantCase& c, std::ostream* os) {
  *os << c.quantity << " at APMAX " << c.APMAX << ", Y[1] " << c.Y1;
}

class ExtendedConstants : public ::testing::TestWithParam<ExtendedConstantCase> {};

TEST_P(ExtendedConstants, GiveTheStoredQuantityOfTheFormulaAsWritten) {
  const ExtendedConstantCase& c = GetParam();
  CALCSTATE s = trial(1);
  s.APMAX = c.APMAX;
  s.Y[1] = c.Y1;
  ENERGY(s);
  const std::string quantity = c.quantity;
  const Extended APMAX = s.APMAX, DELY = s.DELY, DPP = s.DPP, DCT = s.DCT;
  const Extended L = s.L, GS = s.GS, VY = s.VY;
  const auto as_64_bit = [](long double constant) {
    return static_cast<long double>(static_cast<double>(constant));
  };
  if (quantity == "ARESS") {
    EXPECT_EQ(s.ARESS.value(), static_cast<double>(APMAX * 0.0981L));
    EXPECT_NE(s.ARESS.value(), static_cast<double>(APMAX * as_64_bit(0.0981L)));
  } else if (quantity == "DCT") {
    EXPECT_EQ(s.DCT.value(), static_cast<double>(DELY * 0.01L + DPP));
    EXPECT_NE(s.DCT.value(), static_cast<double>(DELY * as_64_bit(0.01L) + DPP));
  } else {
    const auto wpos = [&](long double g) {
      return static_cast<double>((1 - L) * g * DCT * GS + VY * GS * VY / 2.0L);
    };
    EXPECT_EQ(s.WPOS.value(), wpos(9.81L));
    EXPECT_NE(s.WPOS.value(), wpos(as_64_bit(9.81L)));
  }
}

INSTANTIATE_TEST_SUITE_P(Records, ExtendedConstants,
                         ::testing::Values(ExtendedConstantCase{"ARESS", 1002.74, 10},
                                           ExtendedConstantCase{"ARESS", 1006.85, 10},
                                           ExtendedConstantCase{"ARESS", 1012.33, 10},
                                           ExtendedConstantCase{"DCT", 1000, 10.226000000000001},
                                           ExtendedConstantCase{"DCT", 1000, 17.91},
                                           ExtendedConstantCase{"WPOS", 1000, 11.016999999999999},
                                           ExtendedConstantCase{"WPOS", 1000, 16.667000000000002},
                                           ExtendedConstantCase{"WPOS", 1000, 19.605}));

TEST(Margins, MassAndMarginByLandingCase) {
  CALCSTATE s = trial(1);
  s.V = 1000;
  s.GAM = 7.85;
  s.SB = 120;
  s.SMAXMAX = 40;
  MARGINS(s);
  EXPECT_NEAR(s.GRES, 7.85, 1e-15);
  EXPECT_EQ(s.ETA.value(), 2.0);
  s.PRPOS = 0;
  s.SMAXMAX = 0;
  MARGINS(s);
  EXPECT_EQ(s.ETA.value(), 0.0);
}

TEST(EnergyDeathTest, FloatingPointStops) {
  struct Case {
    const char* what;
    void (*mutate)(CALCSTATE&);
    void (*stage)(CALCSTATE&);
    int code;
  };
  const Case cases[] = {
      {"tyre pressure 0", [](CALCSTATE& s) { s.PO = 0; }, [](CALCSTATE& s) { ENERGY(s); }, 200},
      {"no normative energy, some work",
       [](CALCSTATE& s) {
         s.VY = 0;
         s.PRPOS = 0;
       },
       [](CALCSTATE& s) { ENERGY(s); }, 200},
      {"no normative energy, no work",
       [](CALCSTATE& s) {
         s.VY = 0;
         s.PRPOS = 0;
         s.APMAX = 0;
         s.PYMAX = 0;
       },
       [](CALCSTATE& s) { ENERGY(s); }, 207},
      {"no stress in the operational case", [](CALCSTATE& s) { s.SMAXMAX = 0; },
       [](CALCSTATE& s) { MARGINS(s); }, 200},
  };
  for (const Case& c : cases) {
    CALCSTATE s = trial(1);
    c.mutate(s);
    EXPECT_EXIT(
        {
          enable_floating_point_stop();
          c.stage(s);
        },
        ::testing::ExitedWithCode(c.code), "")
        << c.what;
  }
}

}  // namespace
}  // namespace vimtak::testing
