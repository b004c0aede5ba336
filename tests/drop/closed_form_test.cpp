// The drop of a linear spring on a rigid tyre against the closed forms of the linear
// oscillator under a constant lift: m u'' + c u' + k u = (1 - L) m g, u(0) = 0,
// u'(0) = v0, the ground force k u + c u'. The spring is injected as a table of a
// straight line, which the table's interpolant reads exactly, so that what is left is
// the integration and its events: held to 1e-9, a thousand times the integrator's
// relative tolerance of 1e-12 and well below any step-size effect (the step is some
// hundredth of the contact time, the events are roots located inside the steps).
#include <gtest/gtest.h>

#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <numbers>

#include "drop/drop_rules.h"
#include "drop/drop_simulation.h"

namespace vimtak::drop {
namespace {

constexpr double kStiffness = 2.0e5;  // N/m
constexpr double kMass = 300;         // kg
constexpr double kTolerance = 1e-9;

SpringTable linear_spring() {
  std::vector<SpringPoint> points;
  for (int i = 0; i <= 10; ++i) {
    const double rise = 0.05 * i;
    points.push_back({kStiffness * rise, rise, {10.0 * i}});
  }
  return SpringTable(points);
}

constexpr Tyre kRigidTyre{1.0e4, 0.0};

// The closed-form motion of the damped linear oscillator from the touchdown.
struct Oscillator {
  double m, k, c, W, v0;
  double wn = std::sqrt(k / m);
  double zeta = c / (2 * std::sqrt(k * m));
  double sigma = zeta * wn;
  double wd = wn * std::sqrt(1 - zeta * zeta);
  double delta = W / k;  // the static compression under the weight less the lift
  double A = -delta;
  double B = (v0 - sigma * delta) / wd;

  double travel(double t) const {
    return delta + std::exp(-sigma * t) * (A * std::cos(wd * t) + B * std::sin(wd * t));
  }
  double velocity(double t) const {
    return std::exp(-sigma * t) *
           ((-sigma * A + wd * B) * std::cos(wd * t) + (-sigma * B - wd * A) * std::sin(wd * t));
  }
  double ground_force(double t) const { return k * travel(t) + c * velocity(t); }
  // G - k delta = e^(-sigma t) (a cos + b sin): the largest ground force where its rate,
  // e^(-sigma t) ((wd b - sigma a) cos + (-sigma b - wd a) sin), is zero.
  double time_to_peak() const {
    const double a = k * A + c * (-sigma * A + wd * B);
    const double b = k * B + c * (-sigma * B - wd * A);
    double t = std::atan((wd * b - sigma * a) / (sigma * b + wd * a)) / wd;
    if (t < 0) t += std::numbers::pi / wd;
    return t;
  }
  // u' = 0: tan(wd t) = (-sigma A + wd B) / (sigma B + wd A).
  double time_of_deepest() const {
    double t = std::atan((-sigma * A + wd * B) / (sigma * B + wd * A)) / wd;
    if (t < 0) t += std::numbers::pi / wd;
    return t;
  }
  // The first zero of the ground force after the peak, to the last bit.
  double contact_time() const {
    const double from = time_to_peak();
    const double to = from + std::numbers::pi / wd;
    std::uintmax_t iterations = 200;
    const auto bracket = boost::math::tools::toms748_solve(
        [this](double t) { return ground_force(t); }, from, to,
        boost::math::tools::eps_tolerance<double>(52), iterations);
    return (bracket.first + bracket.second) / 2;
  }
};

struct OscillatorCase {
  const char* name;
  double lift, zeta, v0;
};

constexpr OscillatorCase kCases[] = {
    {"undamped, limit lift", kLimitLift, 0.0, 2.5},
    {"undamped, lift equal to weight", 1.0, 0.0, 3.0},
    {"undamped, no lift", 0.0, 0.0, 1.5},
    {"damped 0.1, limit lift", kLimitLift, 0.1, 2.5},
    {"damped 0.3, lift equal to weight", 1.0, 0.3, 3.0},
    {"damped 0.05, no lift", 0.0, 0.05, 2.0},
};

TEST(DropClosedForm, LinearSpringOnARigidTyreFollowsTheOscillator) {
  const SpringTable spring = linear_spring();
  for (const OscillatorCase& row : kCases) {
    SCOPED_TRACE(row.name);
    const DropSetting setting{kMass, row.v0, row.lift, row.zeta, 0};
    const DropResult drop = simulate_drop(spring, kRigidTyre, setting);
    const double c = 2 * row.zeta * std::sqrt(kStiffness * kMass);
    const Oscillator o{kMass, kStiffness, c, (1 - row.lift) * kMass * kGravity, row.v0};
    ASSERT_EQ(drop.end, DropEnd::LiftOff);
    EXPECT_NEAR(drop.damping_coefficient, c, 1e-12 * c + 1e-12);

    const double tp = o.time_to_peak();
    const double tc = o.contact_time();
    const double peak = o.ground_force(tp);
    EXPECT_NEAR(drop.peak.ground_force, peak, kTolerance * peak);
    EXPECT_NEAR(drop.peak.time, tp, kTolerance * tc);
    ASSERT_TRUE(drop.contact_time.has_value());
    EXPECT_NEAR(*drop.contact_time, tc, kTolerance * tc);
    EXPECT_NEAR(drop.rebound_velocity, -o.velocity(tc), kTolerance * row.v0);
    // The largest travel, where the velocity is zero.
    const double td = o.time_of_deepest();
    EXPECT_NEAR(drop.deepest.time, td, kTolerance * tc);
    EXPECT_NEAR(drop.deepest.travel, o.travel(td), kTolerance * o.travel(td));
    // Every sample of the history lies on the closed form.
    for (const DropInstant& p : drop.history) {
      ASSERT_NEAR(p.travel, o.travel(p.time), kTolerance * o.travel(tp) + 1e-15) << p.time;
      ASSERT_NEAR(p.ground_force, o.ground_force(p.time), kTolerance * peak) << p.time;
    }
  }
}

// Damped (Z = 0.6) and without lift, the mass settles onto the spring: it turns downwards
// again at the first trough of its travel, half a damped period after the deepest point,
// without the ground force ever reaching zero. The drop ends there, without a lift-off.
// (At Z = 0.9 the velocity's slope at the trough is so small that its time is known to
// 1e-7 only: the root of a nearly flat function.)
TEST(DropClosedForm, AHeavilyDampedLegStaysDownAndEndsAtTheFirstTrough) {
  const SpringTable spring = linear_spring();
  const double zeta = 0.6, v0 = 0.2;
  const DropResult drop = simulate_drop(spring, kRigidTyre, DropSetting{kMass, v0, 0, zeta, 0});
  const double c = 2 * zeta * std::sqrt(kStiffness * kMass);
  const Oscillator o{kMass, kStiffness, c, kMass * kGravity, v0};
  ASSERT_EQ(drop.end, DropEnd::StaysDown);
  EXPECT_FALSE(drop.contact_time.has_value());
  EXPECT_EQ(drop.rebound_velocity, 0);
  const double trough = o.time_of_deepest() + std::numbers::pi / o.wd;
  EXPECT_NEAR(drop.last.time, trough, kTolerance * trough);
  EXPECT_NEAR(drop.last.travel, o.travel(trough), kTolerance * o.travel(trough));
  for (const DropInstant& p : drop.history) EXPECT_GT(p.ground_force, 0) << p.time;
}

// A table that ends before the drop is stopped: the drop ends where the spring reaches
// the table's end (an event of its own), and says so, rather than read past it.
TEST(DropClosedForm, ADropBeyondTheTableEndsAtTheTablesEnd) {
  std::vector<SpringPoint> points;
  for (int i = 0; i <= 4; ++i) points.push_back({kStiffness * 0.01 * i, 0.01 * i, {1.0 * i}});
  const SpringTable short_spring(points);
  const DropResult drop =
      simulate_drop(short_spring, kRigidTyre, DropSetting{kMass, 2.5, kLimitLift, 0, 0});
  ASSERT_EQ(drop.end, DropEnd::LeavesTable);
  EXPECT_NEAR(drop.last.spring_compression, 0.04, 1e-12);
  EXPECT_FALSE(drop.contact_time.has_value());
}

}  // namespace
}  // namespace vimtak::drop
