// The spring's curve for the drop: the vertical force on the wheel axle against the
// axle's rise, tabulated once and read between its points.
//
// A table is built from points of the curve, solved directly at loads evenly spaced from
// zero (tabulate_spring: the exact beam or the method's own deflection, as vimtak-check
// computes them). Between the points the force is Boost.Math's barycentric rational
// interpolant of Floater and Hormann (order 6) of force against rise: infinitely smooth,
// so that the integrator of the drop meets no kink inside the table, and exact for a
// polynomial curve of degree 6 or less (a linear spring is read exactly). The stress at
// each point of the spring is the same interpolant of that point's stress against the
// force, and the largest stress the largest of them (the largest of the points' stresses
// moves from point to point as the load grows, so that it is smooth only point by point).
// Accuracy, as tested against direct solutions halfway between the points of a 49-point
// table of the typical design up to 1.5 times its design load: the force within 1e-9 of
// the table's largest force on both curves (3e-11 seen), the largest stress within 1e-8
// of itself.
//
// The work under the curve is the integral of the interpolant, by 20 Gauss-Legendre
// points over each interval of the table (or the part of one), so that the energy of a simulated
// drop is the energy of the very curve it was integrated on. Below zero rise (a spring pulled by
// its wheel) the curve goes on as a straight line with the stiffness at zero.
//
// Units: force N, rise m, stress kg/mm2.
#pragma once

#include <boost/math/interpolators/barycentric_rational.hpp>
#include <optional>
#include <string>
#include <vector>

#include "check/exact_beam.h"
#include "core/calcstate.h"

namespace vimtak::drop {

struct SpringPoint {
  double force = 0;              // N
  double rise = 0;               // m
  std::vector<double> stresses;  // at each point of the spring along it, kg/mm2
};

class SpringTable {
 public:
  // `points`: from zero force upwards, the rise growing strictly; at least 2, each with
  // as many stresses as the first.
  explicit SpringTable(std::vector<SpringPoint> points);

  double force(double rise) const;
  double stiffness(double rise) const;  // dforce/drise, N/m
  double work(double rise) const;       // integral of the force from zero rise, J
  // The rise under `force` (within the table), found on the interpolant.
  double rise_at(double force) const;
  double stress_at(double force) const;

  double largest_rise() const { return points_.back().rise; }
  double largest_force() const { return points_.back().force; }
  const std::vector<SpringPoint>& points() const { return points_; }

 private:
  std::vector<SpringPoint> points_;
  boost::math::barycentric_rational<double> force_of_rise_;
  std::vector<boost::math::barycentric_rational<double>> stress_of_force_;
  double zero_stiffness_ = 0;
  std::vector<double> work_to_point_;  // the work from zero rise to each point

  double work_between(double from, double to) const;
};

enum class CurveKind { Exact, Method };

// What the tyre is, read from the method's set-up: PMD = PO x PMDZ / POZ, the load at
// which it bottoms, and its largest deflection DMD.
struct Tyre {
  double bottoming_force = 0;     // N
  double largest_deflection = 0;  // m; 0 for a rigid tyre
};

struct TabulatedSpring {
  std::optional<SpringTable> table;  // empty when the curve carries no load at all
  Tyre tyre;
  // The curve ends below the load asked for (the method's spring folds over, or the
  // exact beam finds no shape): the table ends at the last point carried.
  bool ends_early = false;
  // Why the exact beam found no shape there (Solved: the curve ended otherwise).
  check::BeamEnd solver_end = check::BeamEnd::Solved;
};

// The spring of `model` (a record after the set-up and GEOMETRY, cm) at `points` loads
// evenly spaced from 0 to `largest_load` (kg).
TabulatedSpring tabulate_spring(const CALCSTATE& model, CurveKind kind, double largest_load,
                                int points = 49);

}  // namespace vimtak::drop
