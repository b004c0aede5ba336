// The drop on the real curves of the typical design (the exact beam's and the method's),
// held by what must hold whatever the curve: without damping and wheel mass the peak is
// the static energy balance on the same table, the wheel leaves the ground as fast as it
// came, and the energy is conserved at every instant; a damper takes away exactly its
// own work, and lowers the peak and the rebound the more it damps; a very light wheel is
// no wheel.
#include <gtest/gtest.h>

#include <cmath>

#include "drop/design_drop.h"
#include "support/design_fixture.h"

namespace vimtak::drop {
namespace {

// The energy of the leg at an instant, from its state alone: the kinetic energy of the
// mass above the spring and of the wheel, the work stored in the spring and the tyre,
// less the work of the weight and the lift on their way down; with what the damper and
// the rim took away.
double energy_of(const DesignDrop& d, const DropInstant& p) {
  const DropSetting& s = d.setting;
  const double sprung = s.mass - s.wheel_mass;
  const double kinetic =
      sprung * p.velocity * p.velocity / 2 + s.wheel_mass * p.wheel_velocity * p.wheel_velocity / 2;
  const double stored =
      d.spring.table->work(p.spring_compression) + tyre_work(d.spring.tyre, p.tyre_deflection);
  const double weight =
      (1 - s.lift) * s.mass * kGravity * p.travel - s.wheel_mass * kGravity * p.spring_compression;
  return kinetic + stored - weight + p.damping_work + p.impact_loss;
}

double impact_energy(const DesignDrop& d) {
  return d.setting.mass * d.setting.impact_velocity * d.setting.impact_velocity / 2;
}

// The typical design on tyres of half its pressure: they bottom at 421 kg.
constexpr DesignAnswers kSoftTyres{1, 600, 10, 1, 3, 20, 12, 60, 40};

DesignDrop typical_drop(CurveKind curve, DropCase drop_case, double damping = 0,
                        double wheel_mass = 0,
                        const DesignAnswers& answers = testing::kTypicalDesign) {
  DropChoices choices;
  choices.curve = curve;
  choices.drop_case = drop_case;
  choices.damping_ratio = damping;
  choices.wheel_mass = wheel_mass;
  DesignDrop d = drop_design(testing::state_with_model(answers), choices);
  EXPECT_EQ(d.failure, "");
  EXPECT_TRUE(d.drop.has_value());
  EXPECT_TRUE(d.balance.has_value());
  return d;
}

struct CurveCase {
  const char* name;
  CurveKind curve;
  DropCase drop_case;
  DesignAnswers answers;
  bool bottoms;
};

constexpr CurveCase kCurveCases[] = {
    {"exact, limit", CurveKind::Exact, DropCase::Limit, testing::kTypicalDesign, false},
    {"exact, reserve", CurveKind::Exact, DropCase::Reserve, testing::kTypicalDesign, false},
    {"method, limit", CurveKind::Method, DropCase::Limit, testing::kTypicalDesign, false},
    {"method, ultimate", CurveKind::Method, DropCase::Ultimate, testing::kTypicalDesign, true},
    {"exact, limit, soft tyres", CurveKind::Exact, DropCase::Limit, kSoftTyres, true},
    {"method, reserve, soft tyres", CurveKind::Method, DropCase::Reserve, kSoftTyres, true},
};

TEST(DropOnRealCurves, UndampedPeakIsTheEnergyBalanceAndTheEnergyIsConserved) {
  for (const CurveCase& row : kCurveCases) {
    SCOPED_TRACE(row.name);
    const DesignDrop d = typical_drop(row.curve, row.drop_case, 0, 0, row.answers);
    ASSERT_TRUE(d.drop && d.balance);
    const DropResult& r = *d.drop;
    ASSERT_EQ(r.end, DropEnd::LiftOff);
    EXPECT_NEAR(r.peak.ground_force, d.balance->force, 1e-9 * d.balance->force);
    EXPECT_NEAR(r.peak.spring_compression, d.balance->spring_compression,
                1e-9 * d.balance->spring_compression);
    EXPECT_NEAR(r.rebound_velocity, d.setting.impact_velocity, 1e-10 * d.setting.impact_velocity);
    // The largest ground force, travel and spring compression are one instant.
    EXPECT_NEAR(r.deepest.time, r.peak.time, 1e-9 * *r.contact_time);
    EXPECT_NEAR(r.most_compressed.time, r.peak.time, 1e-9 * *r.contact_time);
    const double e0 = impact_energy(d);
    for (const DropInstant& p : r.history)
      ASSERT_NEAR(energy_of(d, p), e0, 1e-10 * e0) << "at " << p.time << " s";
    // A tyre bottoms where the force reaches PMD, and stays bottomed through the peak.
    ASSERT_EQ(r.bottoming.has_value(), row.bottoms);
    EXPECT_EQ(d.spring.tyre.bottoming_force < r.peak.ground_force, row.bottoms);
    if (row.bottoms) {
      EXPECT_NEAR(r.bottoming->ground_force, d.spring.tyre.bottoming_force,
                  1e-9 * d.spring.tyre.bottoming_force);
      EXPECT_NEAR(r.bottoming->tyre_deflection, d.spring.tyre.largest_deflection, 1e-12);
      EXPECT_NEAR(r.peak.tyre_deflection, d.spring.tyre.largest_deflection, 1e-12);
    } else {
      EXPECT_NEAR(r.peak.tyre_deflection, tyre_deflection_under(d.spring.tyre, r.peak.ground_force),
                  1e-12);
    }
  }
}

TEST(DropOnRealCurves, TheDamperTakesAwayItsOwnWorkAndLowersPeakAndRebound) {
  for (const DesignAnswers& answers : {testing::kTypicalDesign, kSoftTyres}) {
    SCOPED_TRACE(answers.po);
    double last_peak = 0, last_rebound = 0;
    for (const double zeta : {0.0, 0.02, 0.05, 0.1, 0.2}) {
      SCOPED_TRACE(zeta);
      const DesignDrop d = typical_drop(CurveKind::Exact, DropCase::Reserve, zeta, 0, answers);
      ASSERT_TRUE(d.drop);
      const DropResult& r = *d.drop;
      ASSERT_EQ(r.end, DropEnd::LiftOff);
      const double e0 = impact_energy(d);
      for (const DropInstant& p : r.history)
        ASSERT_NEAR(energy_of(d, p), e0, 1e-9 * e0) << "at " << p.time << " s";
      // The energy lost between the touchdown and the lift-off (the spring still holds
      // the damper's force) is the damper's work, the integral of c s'^2 over the time.
      const double left = energy_of(d, r.last) - r.last.damping_work;
      EXPECT_NEAR(e0 - left, r.last.damping_work, 1e-9 * e0);
      if (zeta > 0) {
        EXPECT_GT(r.last.damping_work, 0);
        EXPECT_LT(r.peak.ground_force, last_peak);
        EXPECT_LT(r.rebound_velocity, last_rebound);
      } else {
        EXPECT_EQ(r.last.damping_work, 0);
      }
      last_peak = r.peak.ground_force;
      last_rebound = r.rebound_velocity;
    }
  }
}

TEST(DropOnRealCurves, AVeryLightWheelOnADampedSpringIsTheMasslessWheel) {
  for (const double zeta : {0.02, 0.1}) {
    SCOPED_TRACE(zeta);
    const DesignDrop massless = typical_drop(CurveKind::Exact, DropCase::Limit, zeta);
    const DesignDrop light = typical_drop(CurveKind::Exact, DropCase::Limit, zeta, 1e-6);
    ASSERT_TRUE(massless.drop && light.drop);
    const DropResult& a = *massless.drop;
    const DropResult& b = *light.drop;
    ASSERT_EQ(b.end, DropEnd::LiftOff);
    EXPECT_NEAR(b.peak.ground_force, a.peak.ground_force, 1e-6 * a.peak.ground_force);
    EXPECT_NEAR(b.peak.time, a.peak.time, 1e-6 * *a.contact_time);
    EXPECT_NEAR(*b.contact_time, *a.contact_time, 1e-6 * *a.contact_time);
    EXPECT_NEAR(b.rebound_velocity, a.rebound_velocity, 1e-6 * a.rebound_velocity);
    EXPECT_NEAR(b.largest_stress, a.largest_stress, 1e-6 * a.largest_stress);
    const double e0 = impact_energy(light);
    for (const DropInstant& p : b.history)
      ASSERT_NEAR(energy_of(light, p), e0, 1e-9 * e0) << "at " << p.time << " s";
  }
}

// Without a damper nothing stops a light wheel ringing on its tyre at (kt / mw)^(1/2),
// its ground force swinging by up to v0 (kt mw)^(1/2) about the massless wheel's: the
// peak comes nearer the massless one as the square root of the wheel mass.
TEST(DropOnRealCurves, AnUndampedLightWheelRingsOnItsTyreAsTheSquareRootOfItsMass) {
  const DesignDrop massless = typical_drop(CurveKind::Exact, DropCase::Limit);
  ASSERT_TRUE(massless.drop);
  const double kt = massless.spring.tyre.bottoming_force / massless.spring.tyre.largest_deflection;
  const double v0 = massless.setting.impact_velocity;
  double deviation[2];
  const double masses[2] = {1e-2, 1e-3};
  for (int k = 0; k < 2; ++k) {
    const DesignDrop light = typical_drop(CurveKind::Exact, DropCase::Limit, 0, masses[k]);
    ASSERT_TRUE(light.drop);
    deviation[k] = light.drop->peak.ground_force - massless.drop->peak.ground_force;
    EXPECT_GT(deviation[k], 0);
    EXPECT_LT(deviation[k], v0 * std::sqrt(kt * masses[k]));
    const double e0 = impact_energy(light);
    for (const DropInstant& p : light.drop->history)
      ASSERT_NEAR(energy_of(light, p), e0, 1e-9 * e0) << "at " << p.time << " s";
  }
  EXPECT_NEAR(deviation[0] / deviation[1], std::sqrt(10.0), 0.1 * std::sqrt(10.0));
}

TEST(DropOnRealCurves, AHeavierWheelLosesItsEnergyOnTheRim) {
  const DesignDrop d = typical_drop(CurveKind::Exact, DropCase::Limit, 0, 15);
  ASSERT_TRUE(d.drop);
  const DropResult& r = *d.drop;
  ASSERT_EQ(r.end, DropEnd::LiftOff);
  EXPECT_GT(r.last.impact_loss, 0);
  EXPECT_LE(r.most_compressed.spring_force, d.balance->force);
  const double e0 = impact_energy(d);
  for (const DropInstant& p : r.history)
    ASSERT_NEAR(energy_of(d, p), e0, 1e-9 * e0) << "at " << p.time << " s";
  EXPECT_LT(r.rebound_velocity, d.setting.impact_velocity);
}

}  // namespace
}  // namespace vimtak::drop

namespace vimtak::drop {
namespace {

// The rule's two forms of the drop: the leg's mass with the lift, or the effective mass
// We without it, dropped from the same height. Both take up the same energy at the
// same travel, so the peak and the travel are one, and the load factor n = nj + L is
// nj_e We / m + L with nj_e the ground reaction over We.
TEST(DropOnRealCurves, TheEffectiveMassWithoutLiftGivesTheSamePeakAndLoadFactor) {
  for (const DropCase drop_case : {DropCase::Limit, DropCase::Ultimate}) {
    const DesignDrop d = typical_drop(CurveKind::Exact, drop_case);
    ASSERT_TRUE(d.drop);
    const DropResult& lifted = *d.drop;
    const double m = d.setting.mass, L = d.setting.lift;
    const double we = effective_mass(m, d.height_mm, lifted.deepest.travel * 1000, L);
    const DropResult effective = simulate_drop(*d.spring.table, d.spring.tyre,
                                               DropSetting{we, d.setting.impact_velocity, 0, 0, 0});
    ASSERT_EQ(effective.end, DropEnd::LiftOff);
    const double peak = lifted.peak.ground_force;
    EXPECT_NEAR(effective.peak.ground_force, peak, 1e-9 * peak);
    EXPECT_NEAR(effective.deepest.travel, lifted.deepest.travel, 1e-9 * lifted.deepest.travel);
    const double n = peak / (m * kGravity) + L;
    const double nj_effective = effective.peak.ground_force / (we * kGravity);
    EXPECT_NEAR(nj_effective * we / m + L, n, 1e-9 * n);
    // The time history is not the same: the lighter mass is stopped sooner.
    EXPECT_LT(effective.peak.time, lifted.peak.time);
  }
}

}  // namespace
}  // namespace vimtak::drop
