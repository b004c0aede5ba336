/*
 * Builds the spring's curve and reads it. tabulate_spring solves the model load by load, up to the
 * last load or the first point that fails, and hands the points to SpringTable, whose constructor
 * checks them, fits the interpolants and sums the work up to each point. Force, stiffness, work
 * and rise are then read from one force interpolant, continued by a straight line below the first
 * rise; stress has its own interpolants against force.
 */
#include "drop/spring_table.h"

#include <algorithm>
#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/tools/roots.hpp>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "check/exact_beam.h"
#include "check/spring_curves.h"
#include "drop/drop_rules.h"

namespace vimtak::drop {
namespace {

constexpr std::size_t kInterpolationOrder = 6;
// Gauss-Legendre points of the work over one interval of the table at most: exact for
// a polynomial of degree 39, and at the rounding error for the smooth interpolant.
constexpr unsigned kWorkPoints = 20;
constexpr int kRiseBits = 52;
constexpr std::uintmax_t kRiseIterations = 100;

std::vector<double> column(const std::vector<SpringPoint>& points, double SpringPoint::*field) {
  std::vector<double> values;
  values.reserve(points.size());
  for (const SpringPoint& p : points) values.push_back(p.*field);
  return values;
}

std::vector<double> stress_column(const std::vector<SpringPoint>& points, std::size_t k) {
  std::vector<double> values;
  values.reserve(points.size());
  for (const SpringPoint& p : points) values.push_back(p.stresses[k]);
  return values;
}

// The order has to stay below the number of points: 49 points take 6, 3 take 2, and 2 take 1, a
// straight line. checked has already made sure of two points, so the subtraction cannot wrap.
std::size_t order_for(std::size_t points) {
  return std::min(kInterpolationOrder, points - 1);
}

std::vector<SpringPoint> checked(std::vector<SpringPoint> points) {
  if (points.size() < 2) throw std::invalid_argument("a spring table needs two points");
  // Negated so that a NaN, which compares false, is rejected along with equal or falling
  // neighbours.
  for (std::size_t i = 1; i < points.size(); ++i)
    if (!(points[i].rise > points[i - 1].rise) || !(points[i].force > points[i - 1].force))
      throw std::invalid_argument("a spring table's rise and force must grow");
  for (const SpringPoint& p : points)
    if (p.stresses.size() != points.front().stresses.size())
      throw std::invalid_argument("a spring table's points must have as many stresses");
  return points;
}

}  // namespace

// points_ is declared first in the class and so is initialised first; the interpolants are built
// from points that checked has passed.
SpringTable::SpringTable(std::vector<SpringPoint> points)
    : points_(checked(std::move(points))),
      force_of_rise_(column(points_, &SpringPoint::rise).data(),
                     column(points_, &SpringPoint::force).data(), points_.size(),
                     order_for(points_.size())) {
  const std::vector<double> forces = column(points_, &SpringPoint::force);
  for (std::size_t k = 0; k < points_.front().stresses.size(); ++k)
    stress_of_force_.emplace_back(forces.data(), stress_column(points_, k).data(), forces.size(),
                                  order_for(forces.size()));
  zero_stiffness_ = force_of_rise_.prime(points_.front().rise);
  // Entry i holds the work from the first point to point i, a running sum, so that work()
  // integrates over part of one interval only.
  work_to_point_.push_back(0);
  for (std::size_t i = 1; i < points_.size(); ++i)
    work_to_point_.push_back(work_to_point_.back() +
                             work_between(points_[i - 1].rise, points_[i].rise));
}

double SpringTable::work_between(double from, double to) const {
  return boost::math::quadrature::gauss<double, kWorkPoints>::integrate(
      [this](double y) { return force_of_rise_(y); }, from, to);
}

double SpringTable::force(double rise) const {
  if (rise < points_.front().rise)
    return points_.front().force + zero_stiffness_ * (rise - points_.front().rise);
  return force_of_rise_(rise);
}

double SpringTable::stiffness(double rise) const {
  if (rise < points_.front().rise) return zero_stiffness_;
  return force_of_rise_.prime(rise);
}

double SpringTable::work(double rise) const {
  const double start = points_.front().rise;
  if (rise <= start) {
    const double d = rise - start;
    // d is zero or negative here: from zero force, with 100000 N/m and d = -0.01 m, the work is +5
    // J.
    return points_.front().force * d + zero_stiffness_ * d * d / 2;
  }
  // The work up to the table's point just below, and the rest over part of an interval.
  const auto above = std::upper_bound(points_.begin(), points_.end(), rise,
                                      [](double y, const SpringPoint& p) { return y < p.rise; });
  // With points at 0, 0.01 and 0.02 m, a rise of 0.015 gives above at index 2 and below 1. The
  // rise exceeds the first point's, so above is never the beginning and the index cannot wrap.
  const std::size_t below = static_cast<std::size_t>(above - points_.begin()) - 1;
  return work_to_point_[below] + work_between(points_[below].rise, rise);
}

double SpringTable::rise_at(double force_wanted) const {
  if (force_wanted <= points_.front().force)
    return points_.front().rise + (force_wanted - points_.front().force) / zero_stiffness_;
  // Past the two early returns the force lies strictly between the table's ends, so the function
  // has opposite signs at the ends of the bracket, as toms748_solve requires.
  if (force_wanted >= points_.back().force) return points_.back().rise;
  std::uintmax_t iterations = kRiseIterations;
  const auto bracket = boost::math::tools::toms748_solve(
      [&](double y) { return force_of_rise_(y) - force_wanted; }, points_.front().rise,
      points_.back().rise, points_.front().force - force_wanted,
      points_.back().force - force_wanted, boost::math::tools::eps_tolerance<double>(kRiseBits),
      iterations);
  return (bracket.first + bracket.second) / 2;
}

double SpringTable::stress_at(double force_on) const {
  // A force below the first point is read at the first point, as the stresses have no straight
  // line to continue them.
  const double f = std::max(force_on, points_.front().force);
  double largest = 0;
  for (const auto& stress : stress_of_force_) largest = std::max(largest, stress(f));
  return largest;
}

TabulatedSpring tabulate_spring(const CALCSTATE& model, CurveKind kind, double largest_load,
                                int points) {
  TabulatedSpring result;
  std::optional<check::ExactBeam> beam;
  if (kind == CurveKind::Exact) beam.emplace(check::beam_of(model));
  std::vector<SpringPoint> table;
  for (int i = 0; i < points; ++i) {
    // 49 points up to 4800 kg give loads of 0, 100, 200 and so on to 4800 kg.
    const double load = largest_load * i / (points - 1);
    const check::CurveState solved = kind == CurveKind::Exact
                                         ? check::exact_state_at(model, *beam, load)
                                         : check::method_state_at(model, load);
    if (!solved.state) {
      result.ends_early = true;
      result.solver_end = solved.solver;
      break;
    }
    const CALCSTATE* s = &*solved.state;
    const double rise = s->DELY.value() / 100;  // cm to m
    if (!table.empty() && !(rise > table.back().rise)) {
      result.ends_early = true;  // the curve no longer rises: it folds over
      break;
    }
    SpringPoint point{load * kGravity, rise, {}};
    // The stresses as STRESSES sums them, bending in both planes (point 1, the axle, is
    // free of them).
    for (int k = 2; k <= s->KT; ++k) point.stresses.push_back(s->MSMAX[k].value());
    table.push_back(std::move(point));
    // Rewritten at each accepted point, so the last one stands; a curve that fails at its first
    // load leaves the tyre at zero.
    result.tyre.bottoming_force = s->PMD.value() * kGravity;
    result.tyre.largest_deflection = s->DMD.value();
  }
  // One point makes no curve, and the constructor would throw on it.
  if (table.size() >= 2) result.table.emplace(std::move(table));
  return result;
}

}  // namespace vimtak::drop
