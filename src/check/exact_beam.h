// The exact beam: an inextensible, shear-free plane beam with finite rotations (the
// elastica), clamped at its root and loaded at its free tip by a vertical dead force.
//
// The beam is a chain of straight segments, each with its own bending stiffness EI.
// Along the arc length s from the root, with theta the undeformed segment's angle
// plus the rotation phi:
//   x' = cos(theta), y' = sin(theta), phi' = M / EI, M' = -P cos(theta),
// so that M(s) = P (x_tip - x(s)), the load times its lever arm in the deformed
// shape. The boundary-value problem (phi = 0 at the root, M = 0 at the tip) is solved
// by shooting on the root moment: Newton's method (Boost.Math) on the tip moment,
// with its derivative from the variational equations integrated alongside. Every
// integration is Boost.Odeint's adaptive Runge-Kutta-Fehlberg 7(8) stepper under an
// error control of 1e-13 absolute and relative, one segment after the other.
//
// The work of the load along its equilibrium path, the integral of P over the tip's
// vertical displacement, equals the strain energy stored in the beam (the load is
// conservative and the beam elastic): U = integral of M^2 / (2 EI) ds, integrated
// with the shape. Accuracy, as tested: the published large-deflection table to five
// digits, linear theory at small loads to 1e-6, equilibrium and segment lengths to
// 1e-9, the work against a quadrature of P over the displacement to 1e-8.
//
// Ordinary double-precision numerics, apart from the method's own arithmetic; units
// are the caller's (the method's model: cm, kg, kg*cm2, kg*cm).
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "core/calcstate.h"

namespace vimtak::check {

struct BeamSegment {
  double length = 0;  // arc length, kept under load
  double angle = 0;   // direction of the undeformed segment, rad from +x, pointing tipwards
  double EI = 0;      // bending stiffness
};

struct BeamModel {
  double x_root = 0, y_root = 0;
  std::vector<BeamSegment> segments;  // from the root outwards; the last one ends at the tip
};

// The method's model as a beam: the root at point KT, segments KT - 1 down to 1 (the
// axle stub last) with the undeformed directions of X0, Y0, the lengths DZ and the
// stiffness E x JX of each; the tip is point 1, the wheel axle. Reads X0, Y0, DZ, E,
// JX, KT of a record after GEOMETRY.
BeamModel beam_of(const CALCSTATE& s);

// The solved beam at one node: a segment end.
struct BeamNode {
  double x = 0, y = 0;
  double rotation = 0;  // phi, rad, counter-clockwise
  double moment = 0;    // bending moment, counter-clockwise positive
};

struct BeamSolution {
  double load = 0;         // vertical tip force P, positive upwards
  double root_moment = 0;  // M at the root, the shooting unknown
  double work = 0;         // work of the load = strain energy
  // nodes[0] is the root, nodes[k] the end of segment k - 1 (counted from the root),
  // nodes.back() the tip.
  std::vector<BeamNode> nodes;
  int integrations = 0;  // integrations of the beam spent on this solution
};

class ExactBeam {
 public:
  explicit ExactBeam(BeamModel model);

  // The shape under `load`, reached from the last solution (or from the undeformed
  // beam) by continuation in steps of the dimensionless load P L^2/EI of at most 1,
  // halved when Newton's method fails, so that the
  // solution stays on the branch that grows from the undeformed beam. Empty when Newton's method
  // does not bring the tip moment below 1e-10 of P L (not met in any case the tests try).
  std::optional<BeamSolution> solve(double load);

  // The solved shape at `per_segment` + 1 evenly spaced points of every segment
  // (the segment ends included), from the root outwards.
  std::vector<std::array<double, 2>> sample(const BeamSolution& solution, int per_segment) const;

  const BeamModel& model() const { return model_; }
  double total_length() const { return total_length_; }
  // The dimensionless load P L integral(ds / EI): P L^2 / EI for a uniform beam.
  double dimensionless_load(double load) const;

 private:
  std::optional<BeamSolution> solve_from(double load, double guess, int& integrations);

  BeamModel model_;
  double total_length_ = 0;
  double compliance_ = 0;  // integral of ds / EI
  double last_load_ = 0, last_root_moment_ = 0;
  std::optional<BeamSolution> last_;
};

// The vertical and horizontal displacement of the tip.
double tip_rise(const ExactBeam& beam, const BeamSolution& solution);
double tip_shift(const ExactBeam& beam, const BeamSolution& solution);

}  // namespace vimtak::check
