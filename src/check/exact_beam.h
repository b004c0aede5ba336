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
// The load is reached by continuation in the dimensionless load
// lambda = P L integral(ds / EI) (P L^2 / EI for a uniform beam), from the last
// solution or from the undeformed beam: the first step 1, each step after an accepted
// one twice as long but never longer than the lambda already reached (lambda at most
// doubles a step), a step halved when it is not accepted. The predictor is the secant
// of the last step. A step is accepted when Newton's method converges, the corrector
// moves the root moment by no more than the predictor did, and the shape is stable:
// the tip moment's derivative by the root moment (EI u'(L) of the Jacobi field with
// u(0) = 0) stays above 0, as it is on the undeformed beam. So the solution stays on
// the stable branch that grows from the undeformed beam, where the leg is; where that
// branch ends (a leg pointing down from its root is compressed by the load as a
// column is, and buckles), there is no solution.
//
// The solver's reach and its work are bounded, so that no load keeps it for long:
// - Shooting from the root meets the growth of the beam's equations about the shape
//   aligned with the load, up to exp(sqrt(lambda)) (e^14, about 1e6, at 200); above
//   lambda = 200 a load is refused at once (BeamEnd::BeyondReach). On the uniform
//   cantilever Newton's method no longer brings the tip moment below 1e-10 of P L
//   from about 300 on.
// - A beam spends at most kWorkLimit integration steps over all its solutions (about
//   half a second; the way from the undeformed beam to lambda = 200 takes about
//   190,000); once they are spent every further solution ends with BeamEnd::WorkSpent.
//
// The work of the load along its equilibrium path, the integral of P over the tip's
// vertical displacement, equals the strain energy stored in the beam (the load is
// conservative and the beam elastic): U = integral of M^2 / (2 EI) ds, integrated
// with the shape.
//
// Accuracy, as tested: the closed-form elastica of a uniform cantilever (elliptic
// integrals) to 1e-9 of the length up to the reach, long continuation steps against
// steps of 0.01 to 1e-9 of the length, the published large-deflection
// table to five digits, linear theory at small loads to 1e-6, equilibrium and segment
// lengths to 1e-9, the work against a quadrature of P over the displacement to 1e-8.
// The stated accuracy of a position, and so of a displacement, is kPositionAccuracy of
// the beam's length: a smaller displacement is not told from noise.
//
// Ordinary double-precision numerics, apart from the method's own arithmetic; units
// are the caller's (the method's model: cm, kg, kg*cm2, kg*cm).
#pragma once

#include <array>
#include <optional>
#include <utility>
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

// The stated accuracy of the solver's positions, as a part of the beam's length.
inline constexpr double kPositionAccuracy = 1e-9;
// The largest dimensionless load P L integral(ds / EI) the solver takes on.
inline constexpr double kLargestDimensionlessLoad = 200;
// The integration steps one beam may spend over all its solutions.
inline constexpr long kWorkLimit = 1'000'000;

enum class BeamEnd {
  Solved,
  BeyondReach,    // the dimensionless load lies above kLargestDimensionlessLoad
  WorkSpent,      // the beam's integration steps are spent
  NoConvergence,  // Newton's method fails even at the smallest continuation step
};

// A solution, or why there is none; read as an optional solution is.
class BeamResult {
 public:
  BeamResult(BeamSolution solution)  // NOLINT(google-explicit-constructor)
      : end_(BeamEnd::Solved), solution_(std::move(solution)) {}
  BeamResult(BeamEnd failure) : end_(failure) {}  // NOLINT(google-explicit-constructor)

  BeamEnd end() const { return end_; }
  explicit operator bool() const { return solution_.has_value(); }
  const BeamSolution& operator*() const { return *solution_; }
  const BeamSolution* operator->() const { return &*solution_; }

 private:
  BeamEnd end_;
  std::optional<BeamSolution> solution_;
};

class ExactBeam {
 public:
  // `work_limit`: the integration steps this beam may spend; the program's own limit
  // unless a test needs a smaller one.
  explicit ExactBeam(BeamModel model, long work_limit = kWorkLimit);

  // The shape under `load` on the branch that grows from the undeformed beam, by
  // continuation (above) from the last solution when that lies on the same side of
  // zero and no further from the load than the undeformed beam. Newton's method must
  // bring the tip moment below 1e-10 of P L.
  BeamResult solve(double load);

  // The solved shape at `per_segment` + 1 evenly spaced points of every segment
  // (the segment ends included), from the root outwards.
  std::vector<std::array<double, 2>> sample(const BeamSolution& solution, int per_segment) const;

  const BeamModel& model() const { return model_; }
  double total_length() const { return total_length_; }
  // The dimensionless load P L integral(ds / EI): P L^2 / EI for a uniform beam.
  double dimensionless_load(double load) const;
  // The integration steps spent so far.
  long work() const { return work_; }

 private:
  std::optional<BeamSolution> solve_from(double load, double guess, int& integrations);
  BeamResult continue_to(double load);

  BeamModel model_;
  double total_length_ = 0;
  double compliance_ = 0;  // integral of ds / EI
  long work_limit_ = kWorkLimit;
  long work_ = 0;
  // The last solution, and the slope dM0/dP of the continuation's last step to it.
  double last_load_ = 0, last_root_moment_ = 0, last_slope_ = 0;
  std::optional<BeamSolution> last_;
};

// The words for an end without a solution: "the load lies beyond the exact solver's
// reach", ...
const char* beam_end_text(BeamEnd end);

// The vertical and horizontal displacement of the tip.
double tip_rise(const ExactBeam& beam, const BeamSolution& solution);
double tip_shift(const ExactBeam& beam, const BeamSolution& solution);

}  // namespace vimtak::check
