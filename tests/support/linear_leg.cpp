#include "support/linear_leg.h"

#include <cmath>
#include <vector>

namespace vimtak::testing {
namespace {

struct Node {
  double x, y;
};

// Integral over [0, length] of f g, both linear: f from f0 to f1, g from g0 to g1.
double product_integral(double length, double f0, double f1, double g0, double g1) {
  return length / 6 * (2 * f0 * g0 + f0 * g1 + f1 * g0 + 2 * f1 * g1);
}

}  // namespace

LinearLeg linear_leg(const DesignAnswers& a, const LegPoints& leg, double modulus) {
  const Node root{leg.xn / 10, leg.yn / 10};
  const Node end{leg.xk / 10, leg.yk / 10};
  const Node axle{leg.xkol / 10, leg.ykol / 10};
  // nodes[0] the axle, nodes[1] the wheel end, nodes[11] the root.
  std::vector<Node> nodes{axle};
  std::vector<double> thickness{0}, width{0};
  for (int k = 0; k <= 10; ++k) {
    const double t = k / 10.0;
    nodes.push_back({end.x + (root.x - end.x) * t, end.y + (root.y - end.y) * t});
    thickness.push_back((a.delk + (a.deln - a.delk) * t) / 10);
    width.push_back((a.bk + (a.bn - a.bk) * t) / 10);
  }
  LinearLeg result;
  for (std::size_t seg = 0; seg + 1 < nodes.size(); ++seg) {
    const Node p = nodes[seg], q = nodes[seg + 1];
    const double length = std::hypot(q.x - p.x, q.y - p.y);
    double second_moment = 1000;
    if (seg > 0) {
      const double d = (thickness[seg] + thickness[seg + 1]) / 2;
      const double b = (width[seg] + width[seg + 1]) / 2;
      second_moment = b * d * d * d / 12;
    }
    const double stiffness = modulus * second_moment;
    const double load_p = axle.x - p.x, load_q = axle.x - q.x;
    result.axle_rise_per_kg += product_integral(length, load_p, load_q, load_p, load_q) / stiffness;
    if (seg > 0) {
      const double unit_p = nodes[1].x - p.x, unit_q = nodes[1].x - q.x;
      result.end_rise_per_kg +=
          product_integral(length, load_p, load_q, unit_p, unit_q) / stiffness;
    }
  }
  return result;
}

}  // namespace vimtak::testing
