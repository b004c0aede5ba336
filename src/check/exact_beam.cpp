#include "check/exact_beam.h"

#include <algorithm>
#include <boost/math/tools/roots.hpp>
// g++ 12 sees the stepper's scratch states as uninitialised when it copies the
// freshly built stepper; they are assigned before any use.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <boost/numeric/odeint.hpp>
#pragma GCC diagnostic pop
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <utility>

namespace vimtak::check {
namespace {

namespace odeint = boost::numeric::odeint;

// x, y, phi, M, U, then their derivatives by the root moment: dx, dy, dphi, dM.
using State = std::array<double, 9>;
enum : std::size_t { kX, kY, kPhi, kM, kU, kDx, kDy, kDphi, kDm };

constexpr double kTolerance = 1e-13;
// Continuation steps in the dimensionless load: the first one, and the smallest part
// of the load reached (or of 1) that a halved step may come down to.
constexpr double kFirstContinuationStep = 1.0;
constexpr double kSmallestContinuationStep = 1e-4;
// The largest move of the corrector accepted, as a part of the predictor's, and
// the part of P L it may move by whatever the predictor (Newton's iterates end
// within 2^-31 of the root moment, far below).
constexpr double kLargestCorrection = 1.0;
constexpr double kCorrectionNoise = 1e-6;
// The shortest step, as a part of the load, whose secant replaces the predictor's
// slope: the root moment's noise (2^-31 of it) over such a step leaves the slope
// good to about 1e-3.
constexpr double kShortestSecant = 1e-6;
// Newton stops once its step is below 2^-31 of M0: the integration noise lies far
// below, and the quadratic convergence leaves the last iterate far more accurate.
constexpr int kNewtonDigits = 32;
constexpr std::uintmax_t kNewtonIterations = 40;
constexpr double kAcceptedTipMoment = 1e-10;  // of P L

struct SegmentEquations {
  double load, angle, EI;

  void operator()(const State& q, State& dq, double /*s*/) const {
    const double theta = angle + q[kPhi];
    const double c = std::cos(theta);
    const double sn = std::sin(theta);
    dq[kX] = c;
    dq[kY] = sn;
    dq[kPhi] = q[kM] / EI;
    dq[kM] = -load * c;
    dq[kU] = q[kM] * q[kM] / (2 * EI);
    dq[kDx] = -sn * q[kDphi];
    dq[kDy] = c * q[kDphi];
    dq[kDphi] = q[kDm] / EI;
    dq[kDm] = load * sn * q[kDphi];
  }
};

State root_state(const BeamModel& model, double root_moment) {
  State q{};
  q[kX] = model.x_root;
  q[kY] = model.y_root;
  q[kM] = root_moment;
  q[kDm] = 1;
  return q;
}

BeamNode node_of(const State& q) {
  return {q[kX], q[kY], q[kPhi], q[kM]};
}

using Controlled = odeint::controlled_runge_kutta<odeint::runge_kutta_fehlberg78<State>>;

Controlled stepper() {
  return Controlled(Controlled::error_checker_type(kTolerance, kTolerance));
}

// Thrown by the step counter when a beam's integration steps are spent, through
// odeint and Newton's method (it is no std::exception), and caught in ExactBeam::solve.
struct WorkSpentSignal {};

// Counts the integration steps against a limit; odeint calls it at the start of an
// integration and after every step.
struct StepCounter {
  long* work;
  long limit;
  void operator()(const State& /*q*/, double /*s*/) const {
    if (++*work > limit) throw WorkSpentSignal{};
  }
};

// Integrates the whole beam for one root moment; `nodes`, when given, receives the
// state at every segment end.
State integrate_beam(const BeamModel& model, double load, double root_moment,
                     std::vector<BeamNode>* nodes, StepCounter counter) {
  State q = root_state(model, root_moment);
  if (nodes) nodes->assign(1, node_of(q));
  auto controlled = stepper();
  for (const BeamSegment& segment : model.segments) {
    const SegmentEquations equations{load, segment.angle, segment.EI};
    odeint::integrate_adaptive(controlled, equations, q, 0.0, segment.length, segment.length / 8,
                               counter);
    if (nodes) nodes->push_back(node_of(q));
  }
  return q;
}

}  // namespace

BeamModel beam_of(const CALCSTATE& s) {
  BeamModel model;
  model.x_root = s.X0[s.KT].value();
  model.y_root = s.Y0[s.KT].value();
  for (int i = s.KT - 1; i >= 1; --i) {
    BeamSegment segment;
    segment.length = s.DZ[i].value();
    segment.angle =
        std::atan2(s.Y0[i].value() - s.Y0[i + 1].value(), s.X0[i].value() - s.X0[i + 1].value());
    segment.EI = s.E.value() * s.JX[i].value();
    model.segments.push_back(segment);
  }
  return model;
}

ExactBeam::ExactBeam(BeamModel model, long work_limit)
    : model_(std::move(model)), work_limit_(work_limit) {
  for (const BeamSegment& segment : model_.segments) {
    total_length_ += segment.length;
    compliance_ += segment.length / segment.EI;
  }
}

double ExactBeam::dimensionless_load(double load) const {
  return std::abs(load) * total_length_ * compliance_;
}

std::optional<BeamSolution> ExactBeam::solve_from(double load, double guess, int& integrations) {
  const StepCounter counter{&work_, work_limit_};
  auto tip_moment = [&](double root_moment) {
    ++integrations;
    const State q = integrate_beam(model_, load, root_moment, nullptr, counter);
    return std::make_pair(q[kM], q[kDm]);
  };
  // The tip moment is M0 - P (x_tip - x_root), and |x_tip - x_root| never exceeds the
  // length: it is negative at M0 = -|P| L and positive at |P| L.
  const double bound = std::abs(load) * total_length_;
  std::uintmax_t iterations = kNewtonIterations;
  double root_moment = 0;
  try {
    root_moment = boost::math::tools::newton_raphson_iterate(
        tip_moment, std::clamp(guess, -bound, bound), -bound, bound, kNewtonDigits, iterations);
  } catch (const std::exception&) {
    return std::nullopt;  // Newton's method gave up: a shorter continuation step may do
  }
  BeamSolution solution;
  solution.load = load;
  solution.root_moment = root_moment;
  const State q = integrate_beam(model_, load, root_moment, &solution.nodes, counter);
  solution.work = q[kU];
  ++integrations;
  if (!(std::abs(q[kM]) <= kAcceptedTipMoment * bound)) return std::nullopt;
  // The tip moment's derivative by the root moment is EI u'(L) of the Jacobi field u
  // with u(0) = 0; it is 1 on the undeformed beam and first reaches 0 where the shape
  // turns unstable. A shape past that, or on another branch, is not the leg's.
  if (!(q[kDm] > 0)) return std::nullopt;
  return solution;
}

BeamResult ExactBeam::solve(double load) {
  if (last_ && last_->load == load) return *last_;
  if (load == 0) {
    BeamSolution solution;
    const State q = integrate_beam(model_, 0, 0, &solution.nodes,
                                   StepCounter{&work_, std::numeric_limits<long>::max()});
    solution.work = q[kU];
    solution.integrations = 1;
    last_load_ = 0;
    last_root_moment_ = 0;
    last_ = solution;
    return solution;
  }
  if (!(dimensionless_load(load) <= kLargestDimensionlessLoad)) return BeamEnd::BeyondReach;
  if (work_ >= work_limit_) return BeamEnd::WorkSpent;
  try {
    return continue_to(load);
  } catch (const WorkSpentSignal&) {
    return BeamEnd::WorkSpent;
  }
}

BeamResult ExactBeam::continue_to(double load) {
  // Start from the last solution when it lies on the same side of zero and no further
  // from the load than the undeformed beam.
  double from_load = last_load_, from_moment = last_root_moment_;
  if (from_load == 0 || (from_load > 0) != (load > 0) ||
      std::abs(load - from_load) > std::abs(load)) {
    from_load = 0;
    from_moment = 0;
  }
  // The root moment at no load grows as the load times the undeformed lever arm.
  double arm = 0;
  for (const BeamSegment& segment : model_.segments)
    arm += segment.length * std::cos(segment.angle);
  double slope = from_load == 0 ? arm : last_slope_;

  double step = kFirstContinuationStep;
  int integrations = 0;
  std::optional<BeamSolution> solution;
  while (from_load != load) {
    const double reached = dimensionless_load(from_load);
    const double remaining = std::abs(dimensionless_load(load) - reached);
    const double step_load =
        step >= remaining ? load : from_load + (load - from_load) * (step / remaining);
    // The predictor: the secant of the path so far.
    const double guess = from_moment + slope * (step_load - from_load);
    std::optional<BeamSolution> next = solve_from(step_load, guess, integrations);
    // On the branch the corrector moves the root moment by less than the predictor
    // did (beside Newton's own accuracy); a larger move is Newton's method landing on
    // another branch, whose root moment differs by a fair part of P L.
    if (next && !(std::abs(next->root_moment - guess) <=
                  kLargestCorrection * std::abs(guess - from_moment) +
                      kCorrectionNoise * std::abs(step_load) * total_length_)) {
      next.reset();
    }
    if (!next) {
      step /= 2;
      if (step < kSmallestContinuationStep * std::max(1.0, reached)) return BeamEnd::NoConvergence;
      continue;
    }
    // The secant of a step far shorter than the load is Newton's noise over the step:
    // the slope of the step before is kept.
    if (std::abs(step_load - from_load) > kShortestSecant * std::abs(step_load))
      slope = (next->root_moment - from_moment) / (step_load - from_load);
    from_load = step_load;
    from_moment = next->root_moment;
    solution = std::move(next);
    step = std::min(step * 2, std::max(kFirstContinuationStep, dimensionless_load(from_load)));
  }
  solution->integrations = integrations;
  last_load_ = load;
  last_root_moment_ = solution->root_moment;
  last_slope_ = slope;
  last_ = solution;
  return *solution;
}

std::vector<std::array<double, 2>> ExactBeam::sample(const BeamSolution& solution,
                                                     int per_segment) const {
  std::vector<std::array<double, 2>> points;
  State q = root_state(model_, solution.root_moment);
  points.push_back({q[kX], q[kY]});
  auto controlled = stepper();
  for (const BeamSegment& segment : model_.segments) {
    const SegmentEquations equations{solution.load, segment.angle, segment.EI};
    const double h = segment.length / per_segment;
    for (int k = 1; k <= per_segment; ++k) {
      const double end = k == per_segment ? segment.length : h * k;
      odeint::integrate_adaptive(controlled, equations, q, h * (k - 1), end, h);
      points.push_back({q[kX], q[kY]});
    }
  }
  return points;
}

namespace {

std::array<double, 2> undeformed_tip(const BeamModel& model) {
  std::array<double, 2> tip{model.x_root, model.y_root};
  for (const BeamSegment& segment : model.segments) {
    tip[0] += segment.length * std::cos(segment.angle);
    tip[1] += segment.length * std::sin(segment.angle);
  }
  return tip;
}

}  // namespace

const char* beam_end_text(BeamEnd end) {
  switch (end) {
    case BeamEnd::Solved:
      return "solved";
    case BeamEnd::BeyondReach:
      return "the load lies beyond the exact solver's reach";
    case BeamEnd::WorkSpent:
      return "the exact solver's work limit is spent";
    case BeamEnd::NoConvergence:
      break;
  }
  return "the exact solver's shooting does not converge";
}

double tip_rise(const ExactBeam& beam, const BeamSolution& solution) {
  return solution.nodes.back().y - undeformed_tip(beam.model())[1];
}

double tip_shift(const ExactBeam& beam, const BeamSolution& solution) {
  return solution.nodes.back().x - undeformed_tip(beam.model())[0];
}

}  // namespace vimtak::check
