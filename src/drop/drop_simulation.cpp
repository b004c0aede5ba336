/*
 * Integrates the motion of a mass on its spring, damper and tyre with CVODE, recording even
 * samples and events until an event ends the drop or the run is given up. simulate_drop sets the
 * constants and scales, then run_to_end steps the Integrator; CVODE calls back into forces_at,
 * which also fills the recorded instants, so the equations stand in one place. Leg is shared with
 * CVODE by pointer, and after a change of its mode the integrator has to be restarted.
 * energy_balance solves the static case without the integration.
 */
#include "drop/drop_simulation.h"

#include <cvode/cvode.h>
#include <nvector/nvector_serial.h>
#include <sundials/sundials_context.h>
#include <sunlinsol/sunlinsol_dense.h>
#include <sunmatrix/sunmatrix_dense.h>

#include <algorithm>
#include <array>
#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "drop/drop_rules.h"

namespace vimtak::drop {
namespace {

constexpr double kRelativeTolerance = 1e-12;
constexpr double kAbsoluteTolerance = 1e-13;  // of the state's own scale
constexpr int kSamplesPerHalfPeriod = 200;
// With 200 samples a half period this caps a run at 40000 samples; a drop not ended by then counts
// as failed.
constexpr double kLongestDrop = 200;  // half periods of the linear leg
constexpr long kMostSteps = 1000000;
constexpr int kBits = 52;
constexpr std::uintmax_t kIterations = 100;

// The state: travel, velocity, spring compression, wheel velocity, damper's work.
enum : sunindextype { kU, kV, kS, kQ, kD, kStates };
// The events.
enum : int {
  // The order is shared by event_functions, by the directions given to CVODE and by the flags read
  // back, so a new event needs its place in each.
  kStill,
  kForcePeak,
  kCompressionPeak,
  kBottoming,
  kLeavingRim,
  kLiftOff,
  kTableEnd,
  kEvents
};

// Bottomed holds the tyre at its largest deflection, so all further travel goes into the spring; a
// rigid tyre starts and stays in it.
enum class Mode { Tyre, Bottomed };

struct Leg {
  const SpringTable& spring;
  Tyre tyre;
  DropSetting setting;
  double c = 0;               // damping coefficient
  double tyre_stiffness = 0;  // PMD / DMD, N/m; 0 for a rigid tyre
  double sprung = 0;          // m - mw
  Mode mode = Mode::Tyre;

  bool massless() const { return setting.wheel_mass == 0; }
  // Without wheel mass and damper the compression follows from the travel alone. It cannot be
  // integrated like the damped one, whose rate divides by c.
  bool elastic() const { return massless() && c == 0; }
  bool rigid_tyre() const { return tyre.largest_deflection == 0; }
  double net_weight() const { return (1 - setting.lift) * setting.mass * kGravity; }
};

// Everything that follows from the state.
struct Forces {
  double s = 0, sdot = 0, d = 0, q = 0;
  double G = 0, F = 0, vdot = 0, qdot = 0, Gdot = 0, Ddot = 0;
};

// The compression of the elastic leg on its tyre at travel u: F(s) = k_t (u - s).
double elastic_compression(const Leg& leg, double u) {
  if (u == 0) return 0;
  const double kt = leg.tyre_stiffness;
  auto balance = [&](double s) { return leg.spring.force(s) - kt * (u - s); };
  // The table reads no further than its end. (The tyre's law goes on past DMD, so that
  // its bottoming is a clean crossing for the event.)
  const double low = std::min(u, 0.0);
  // The spring takes between none and all of the travel, which brackets the root. With a spring of
  // 100 N/mm, a tyre of 300 N/mm and u = 40 mm, 100 s = 300 (40 - s) gives s = 30 mm and 3000 N.
  const double high = std::min(std::max(u, 0.0), leg.spring.largest_rise());
  if (!(low < high)) return high;
  const double at_low = balance(low), at_high = balance(high);
  if (at_high <= 0) return high;  // beyond the table: its end event follows
  if (at_low >= 0) return low;
  std::uintmax_t iterations = kIterations;
  const auto bracket = boost::math::tools::toms748_solve(
      balance, low, high, at_low, at_high, boost::math::tools::eps_tolerance<double>(kBits),
      iterations);
  return (bracket.first + bracket.second) / 2;
}

Forces forces_at(const Leg& leg, const double* y) {
  Forces f;
  const double u = y[kU], v = y[kV];
  const double g = kGravity;
  const double m = leg.setting.mass;
  const bool bottomed = leg.mode == Mode::Bottomed;
  if (leg.massless()) {
    if (leg.elastic()) {
      f.s = bottomed ? u - leg.tyre.largest_deflection : elastic_compression(leg, u);
    } else {
      f.s = y[kS];
    }
    f.d = u - f.s;
    f.F = leg.spring.force(f.s);
    const double k = leg.spring.stiffness(f.s);
    if (bottomed) {
      f.sdot = v;
      f.G = f.F + leg.c * v;
    } else if (leg.elastic()) {
      f.sdot = leg.tyre_stiffness * v / (k + leg.tyre_stiffness);
      f.G = f.F;
    } else {
      f.G = leg.tyre_stiffness * f.d;
      // A wheel without mass needs no net force, so the tyre's force equals spring plus damper, G
      // = F + c sdot, which is solved here for sdot.
      f.sdot = (f.G - f.F) / leg.c;
    }
    f.q = v;
    f.vdot = (leg.net_weight() - f.G) / m;
    f.Gdot = bottomed || leg.elastic() ? k * f.sdot + leg.c * (bottomed ? f.vdot : 0)
                                       : leg.tyre_stiffness * (v - f.sdot);
  } else {
    const double mw = leg.setting.wheel_mass;
    f.s = y[kS];
    f.F = leg.spring.force(f.s);
    const double k = leg.spring.stiffness(f.s);
    // The lift is a share of the whole mass but acts on the part above the spring: 300 kg with a
    // 10 kg wheel and a lift of 2/3 leaves the weight of 290 - 200 = 90 kg.
    const double lifted = leg.sprung * g - leg.setting.lift * m * g;
    if (bottomed) {
      f.d = leg.tyre.largest_deflection;
      f.q = 0;
      f.sdot = v;
      const double P = f.F + leg.c * f.sdot;
      f.G = P + mw * g;
      f.vdot = (lifted - P) / leg.sprung;
      f.qdot = 0;
      f.Gdot = k * v + leg.c * f.vdot;
    } else {
      f.d = u - f.s;
      f.q = y[kQ];
      f.sdot = v - f.q;
      const double P = f.F + leg.c * f.sdot;
      // The tyre can push on the ground but not pull, so the load stays at zero once d is
      // negative.
      f.G = leg.tyre_stiffness * std::max(f.d, 0.0);
      f.vdot = (lifted - P) / leg.sprung;
      f.qdot = (mw * g + P - f.G) / mw;
      f.Gdot = leg.tyre_stiffness * f.q;
    }
  }
  f.Ddot = leg.c * f.sdot * f.sdot;
  return f;
}

int right_hand_side(sunrealtype /*t*/, N_Vector y, N_Vector ydot, void* data) {
  const Leg& leg = *static_cast<const Leg*>(data);
  const double* q = N_VGetArrayPointer(y);
  double* dq = N_VGetArrayPointer(ydot);
  const Forces f = forces_at(leg, q);
  dq[kU] = q[kV];
  dq[kV] = f.vdot;
  // The elastic leg's compression is solved from the travel in forces_at, so its slot is not
  // integrated.
  dq[kS] = leg.elastic() ? 0 : f.sdot;
  dq[kQ] = f.qdot;
  dq[kD] = f.Ddot;
  return 0;
}

int event_functions(sunrealtype /*t*/, N_Vector y, sunrealtype* g, void* data) {
  const Leg& leg = *static_cast<const Leg*>(data);
  const double* q = N_VGetArrayPointer(y);
  const Forces f = forces_at(leg, q);
  g[kStill] = q[kV];
  g[kForcePeak] = f.Gdot;
  g[kCompressionPeak] = f.sdot;
  // Each event of the tyre is watched for in its own mode only, in one direction: just
  // after a switch the other one starts from zero.
  const bool bottomed = leg.mode == Mode::Bottomed;
  g[kBottoming] = bottomed ? -1 : f.d - leg.tyre.largest_deflection;
  // The rim is left once the ground load falls to the force at which the tyre bottoms; a rigid
  // tyre gets the constant 1, which has no root.
  g[kLeavingRim] = bottomed && !leg.rigid_tyre() ? f.G - leg.tyre.bottoming_force : 1;
  g[kLiftOff] = f.G;
  g[kTableEnd] = f.s - leg.spring.largest_rise();
  return 0;
}

// Swallows CVODE's messages; a failure of the integration still reaches run_to_end through the
// flag of advance.
void quiet(int, const char*, const char*, char*, void*) {}

DropInstant instant_of(const Leg& leg, double t, const double* y, double impact_loss) {
  const Forces f = forces_at(leg, y);
  DropInstant p;
  p.time = t;
  p.travel = y[kU];
  p.velocity = y[kV];
  p.spring_compression = f.s;
  p.tyre_deflection = f.d;
  p.wheel_velocity = f.q;
  p.ground_force = f.G;
  p.spring_force = f.F;
  p.damping_work = y[kD];
  p.impact_loss = impact_loss;
  return p;
}

// CVODE and its vectors, released together.
class Integrator {
 public:
  Integrator(Leg& leg, const std::array<double, kStates>& start,
             const std::array<double, kStates>& atol) {
    SUNContext_Create(nullptr, &context_);
    y_ = N_VNew_Serial(kStates, context_);
    tolerances_ = N_VNew_Serial(kStates, context_);
    std::copy(start.begin(), start.end(), N_VGetArrayPointer(y_));
    std::copy(atol.begin(), atol.end(), N_VGetArrayPointer(tolerances_));
    // With a damper and no wheel mass the compression settles at a rate of (k + k_t) / c, which
    // grows as c gets small. BDF copes with such stiff systems, while Adams suits the smooth
    // elastic one.
    memory_ = CVodeCreate(leg.elastic() ? CV_ADAMS : CV_BDF, context_);
    CVodeSetErrHandlerFn(memory_, quiet, nullptr);
    CVodeInit(memory_, right_hand_side, 0, y_);
    CVodeSVtolerances(memory_, kRelativeTolerance, tolerances_);
    CVodeSetUserData(memory_, &leg);
    matrix_ = SUNDenseMatrix(kStates, kStates, context_);
    solver_ = SUNLinSol_Dense(y_, matrix_, context_);
    CVodeSetLinearSolver(memory_, solver_, matrix_);
    CVodeSetMaxNumSteps(memory_, kMostSteps);
    CVodeRootInit(memory_, kEvents, event_functions);
    // In the order of the events: 0 reports both directions, -1 a falling and 1 a rising value. So
    // a derivative falling through zero is a maximum, and the ground load rising from zero at the
    // touchdown is no lift-off.
    std::array<int, kEvents> directions{0, -1, -1, 1, -1, -1, 1};
    CVodeSetRootDirection(memory_, directions.data());
    CVodeSetNoInactiveRootWarn(memory_);
  }
  // The context goes last, since the other objects were created in it.
  ~Integrator() {
    CVodeFree(&memory_);
    SUNLinSolFree(solver_);
    SUNMatDestroy(matrix_);
    N_VDestroy(tolerances_);
    N_VDestroy(y_);
    SUNContext_Free(&context_);
  }
  Integrator(const Integrator&) = delete;
  Integrator& operator=(const Integrator&) = delete;

  // Advances towards `until`; the flag of CVode.
  int advance(double until, double& t) { return CVode(memory_, until, y_, &t, CV_NORMAL); }
  double* state() { return N_VGetArrayPointer(y_); }
  // Drops the integrator's past steps and starts again from the present y_. This is needed after
  // writing to state() or changing the mode, as the old steps belong to the motion before the
  // jump.
  void restart(double t) { CVodeReInit(memory_, t, y_); }
  std::array<int, kEvents> events() {
    std::array<int, kEvents> found{};
    CVodeGetRootInfo(memory_, found.data());
    return found;
  }

 private:
  SUNContext context_ = nullptr;
  N_Vector y_ = nullptr, tolerances_ = nullptr;
  SUNMatrix matrix_ = nullptr;
  SUNLinearSolver solver_ = nullptr;
  void* memory_ = nullptr;
};

// Integrates from the touchdown to the drop's end: samples every `step`, and every
// event. `now` reads the instant of the integrator's state, `keep` records one.
template <class Now, class Keep>
void run_to_end(Integrator& integrator, Leg& leg, DropResult& result, double step, double longest,
                const Now& now, const Keep& keep, double& impact_loss) {
  const Tyre& tyre = leg.tyre;
  const DropSetting& setting = leg.setting;
  double t = 0;
  int sample = 1;
  while (true) {
    // An event leaves sample as it is, so the next call aims at the same sample time again and the
    // samples stay evenly spaced.
    const double until = step * sample;
    if (until > longest) return;  // Failed
    const int flag = integrator.advance(until, t);
    if (flag == CV_SUCCESS) {
      keep(now(t));
      ++sample;
      continue;
    }
    if (flag != CV_ROOT_RETURN) return;  // Failed
    const std::array<int, kEvents> found = integrator.events();
    DropInstant p = now(t);
    keep(p);
    if (found[kTableEnd]) {
      result.end = DropEnd::LeavesTable;
      result.last = p;
      return;
    }
    if (found[kLiftOff]) {
      result.end = DropEnd::LiftOff;
      result.last = p;
      result.contact_time = t;
      result.rebound_velocity = -p.velocity;
      return;
    }
    // CVODE gives 1 for a rising and -1 for a falling crossing. Velocity is positive downwards, so
    // -1 is the turn at the largest travel, already kept above, and the run goes on.
    if (found[kStill] > 0) {
      // The mass turns downwards again before the wheel has left the ground.
      result.end = DropEnd::StaysDown;
      result.last = p;
      return;
    }
    if (found[kBottoming] || found[kLeavingRim]) {
      if (found[kBottoming]) {
        leg.mode = Mode::Bottomed;
        double* y = integrator.state();
        if (!leg.massless()) {
          // The wheel stops dead on the rim, and its energy has to be booked before its velocity
          // is cleared: 10 kg at 3 m/s lose 45 J.
          impact_loss += setting.wheel_mass * y[kQ] * y[kQ] / 2;
          y[kQ] = 0;
        }
        if (leg.elastic()) y[kS] = y[kU] - tyre.largest_deflection;
        if (!result.bottoming) result.bottoming = p;
      } else {
        leg.mode = Mode::Tyre;
        double* y = integrator.state();
        if (!leg.massless()) y[kQ] = 0;
      }
      // The instant after the switch is kept too, at the same time as the one before it, since the
      // ground load can jump there and set the peak.
      integrator.restart(t);
      keep(now(t));
    }
  }
}

}  // namespace

// Linear up to the largest deflection and constant beyond it: a tyre bottoming at 6000 N and 60 mm
// gives 3000 N at 30 mm and 6000 N at 80 mm.
double tyre_force(const Tyre& tyre, double deflection) {
  if (tyre.largest_deflection == 0) return 0;
  return tyre.bottoming_force * std::min(deflection, tyre.largest_deflection) /
         tyre.largest_deflection;
}

double tyre_work(const Tyre& tyre, double deflection) {
  const double d = std::min(deflection, tyre.largest_deflection);
  return tyre_force(tyre, d) * d / 2;
}

double tyre_deflection_under(const Tyre& tyre, double force) {
  if (tyre.largest_deflection == 0) return 0;
  return std::min(force / tyre.bottoming_force, 1.0) * tyre.largest_deflection;
}

std::optional<EnergyBalance> energy_balance(const SpringTable& spring, const Tyre& tyre,
                                            double mass, double velocity, double lift) {
  const double kinetic = mass * velocity * velocity / 2;
  const double net_weight = (1 - lift) * mass * kGravity;
  // The energy taken up less the energy brought in; its root is the balance. With a spring of 100
  // kN/m, a rigid tyre, 300 kg at 2 m/s and a lift of 1, 600 J = k s² / 2 gives s = 0.11 m and
  // about 10.95 kN.
  auto surplus = [&](double force) {
    const double s = spring.rise_at(force);
    const double d = tyre_deflection_under(tyre, force);
    return spring.work(s) + tyre_work(tyre, d) - kinetic - net_weight * (s + d);
  };
  // The surplus falls while the force is below the net weight and grows above it.
  const double low = std::max(net_weight, spring.points().front().force);
  const double high = spring.largest_force();
  const double at_low = surplus(low), at_high = surplus(high);
  // Even the table's largest force takes up too little energy, so there is no balance within the
  // table.
  if (at_high < 0) return std::nullopt;
  double force = low;
  if (at_low < 0) {
    std::uintmax_t iterations = kIterations;
    const auto bracket = boost::math::tools::toms748_solve(
        surplus, low, high, at_low, at_high, boost::math::tools::eps_tolerance<double>(kBits),
        iterations);
    force = (bracket.first + bracket.second) / 2;
  }
  EnergyBalance balance;
  balance.force = force;
  balance.spring_compression = spring.rise_at(force);
  balance.tyre_deflection = tyre_deflection_under(tyre, force);
  return balance;
}

DropResult simulate_drop(const SpringTable& spring, const Tyre& tyre, const DropSetting& setting) {
  Leg leg{spring, tyre, setting};
  const double k0 = spring.stiffness(spring.points().front().rise);
  leg.c = 2 * setting.damping_ratio * std::sqrt(k0 * setting.mass);
  leg.tyre_stiffness = leg.rigid_tyre() ? 0 : tyre.bottoming_force / tyre.largest_deflection;
  leg.sprung = setting.mass - setting.wheel_mass;
  leg.mode = leg.rigid_tyre() ? Mode::Bottomed : Mode::Tyre;

  DropResult result;
  result.damping_coefficient = leg.c;
  // The time and length scales of the linear leg: spring and tyre in series.
  const double k = leg.rigid_tyre() ? k0 : k0 * leg.tyre_stiffness / (k0 + leg.tyre_stiffness);
  // 250 kg on 100 kN/m gives π × 0.05 = 0.157 s, so samples lie 0.79 ms apart and the run is given
  // up after about 31 s.
  const double half_period = std::numbers::pi * std::sqrt(setting.mass / k);
  const double v0 = setting.impact_velocity;
  // Taking the larger of v0 and the speed gained in a half period keeps the scales, and so the
  // tolerances, above zero for a drop without impact velocity.
  const double length = std::max(v0, kGravity * half_period) * half_period;
  const double energy = setting.mass * std::max(v0 * v0, kGravity * length);

  double impact_loss = 0;
  std::array<double, kStates> start{0, v0, 0, v0, 0};
  if (!leg.massless() && leg.rigid_tyre()) {
    // The wheel meets a rigid ground: its motion ends at once.
    impact_loss = setting.wheel_mass * v0 * v0 / 2;
    start[kQ] = 0;
  }
  std::array<double, kStates> atol{};
  atol[kU] = atol[kS] = kAbsoluteTolerance * length;
  atol[kV] = atol[kQ] = kAbsoluteTolerance * std::max(v0, kGravity * half_period);
  atol[kD] = kAbsoluteTolerance * energy;
  Integrator integrator(leg, start, atol);

  // impact_loss is captured by reference, so an instant read after run_to_end adds to it shows the
  // new sum.
  auto now = [&](double t) { return instant_of(leg, t, integrator.state(), impact_loss); };
  auto consider = [&](const DropInstant& p) {
    // The extremes are picked from the kept instants. As the zeros of Gdot, sdot and the velocity
    // are events, smooth maxima are caught where they occur and not just at the nearest sample. A
    // tie keeps the earlier instant.
    if (p.ground_force > result.peak.ground_force) result.peak = p;
    if (p.travel > result.deepest.travel) result.deepest = p;
    if (p.spring_compression > result.most_compressed.spring_compression)
      result.most_compressed = p;
  };
  auto keep = [&](const DropInstant& p) {
    result.history.push_back(p);
    consider(p);
  };
  keep(now(0));
  if (leg.rigid_tyre() && !leg.massless()) result.bottoming = result.history.back();

  const double step = half_period / kSamplesPerHalfPeriod;
  const double longest = kLongestDrop * half_period;
  run_to_end(integrator, leg, result, step, longest, now, keep, impact_loss);
  result.largest_stress = spring.stress_at(result.most_compressed.spring_force);
  return result;
}

}  // namespace vimtak::drop
