#include "check/balance.h"

#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <cstdint>

#include "check/spring_curves.h"

namespace vimtak::check {
namespace {

constexpr double kBracketFactor = 1.25;
constexpr int kBracketSteps = 80;  // 1.25^80: about 5e7 either way from the guess
constexpr int kEndBisections = 60;
constexpr int kLoadBits = 50;
constexpr std::uintmax_t kRootIterations = 200;

// One point of the curve: carried (with its balance) or not.
struct CurvePoint {
  bool carried = false;
  double balance = 0;
};

}  // namespace

BalanceSolution solve_balance(const SpringCurve& curve, double guess) {
  BalanceSolution result;
  // Set once a point gives a non-finite balance, or no exact shape for a reason
  // other than the solver's reach: the balance ends there, with `result` saying why.
  bool stopped = false;
  // A load beyond the exact solver's reach ends the curve as a fold-over ends the
  // method's; the end is then the solver's, not the spring's.
  bool beyond_reach = false;
  auto at = [&](double load) {
    const CurveState s = curve(load);
    CurvePoint p;
    if (!s.state) {
      if (s.solver == BeamEnd::BeyondReach) {
        beyond_reach = true;
      } else if (s.solver != BeamEnd::Solved && !stopped) {
        stopped = true;
        result.end = BalanceEnd::Unsolved;
        result.solver = s.solver;
        result.unsolved_load = load;
      }
      return p;
    }
    p.carried = true;
    p.balance = balance_of(*s.state);
    if (!std::isfinite(p.balance)) stopped = true;
    return p;
  };
  const CurvePoint none = at(0);
  if (stopped || !none.carried || none.balance >= 0) return result;

  // A bracket [low, high] around the guess: the balance below 0 at low, at or above 0
  // at high, or high not carried.
  double low = 0, high = guess;
  double low_balance = none.balance;
  CurvePoint h = at(high);
  if (stopped) return result;
  if (h.carried && h.balance < 0) {
    low = high;
    low_balance = h.balance;
    for (int k = 0; h.carried && h.balance < 0; ++k) {
      if (k == kBracketSteps) {
        result.end = BalanceEnd::NoBracket;
        return result;
      }
      low = high;
      low_balance = h.balance;
      high *= kBracketFactor;
      h = at(high);
      if (stopped) return result;
    }
  } else {
    for (int k = 0; k < kBracketSteps; ++k) {
      const double lower = high / kBracketFactor;
      const CurvePoint l = at(lower);
      if (stopped) return result;
      if (l.carried && l.balance < 0) {
        low = lower;
        low_balance = l.balance;
        break;
      }
      high = lower;
      h = l;
    }
  }

  if (!h.carried) {
    // The curve ends between low and high: find where, watching for a load that
    // already meets the norm.
    double folded = high;
    bool found = false;
    for (int b = 0; b < kEndBisections && !found; ++b) {
      const double middle = (low + folded) / 2;
      const CurvePoint m = at(middle);
      if (stopped) return result;
      if (!m.carried) {
        folded = middle;
      } else if (m.balance >= 0) {
        high = middle;
        h = m;
        found = true;
      } else {
        low = middle;
        low_balance = m.balance;
      }
    }
    if (!found && beyond_reach) {
      result.end = BalanceEnd::Unsolved;
      result.solver = BeamEnd::BeyondReach;
      result.unsolved_load = folded;
      return result;
    }
    if (!found) {
      result.end = BalanceEnd::FoldsOverFirst;
      result.curve_end = low;
      return result;
    }
  }

  double load = high;
  if (h.balance > 0) {
    bool left_the_curve = false;
    auto balance_at = [&](double p) {
      const CurvePoint q = at(p);
      if (!q.carried) left_the_curve = true;
      return q.balance;
    };
    std::uintmax_t iterations = kRootIterations;
    const auto bracket = boost::math::tools::toms748_solve(
        balance_at, low, high, low_balance, h.balance,
        boost::math::tools::eps_tolerance<double>(kLoadBits), iterations);
    // Of the two ends, the one nearer to the balance (unless a trial left the curve).
    const CurvePoint a = at(bracket.first);
    const CurvePoint b = at(bracket.second);
    if (stopped || left_the_curve || !a.carried || !b.carried) return result;
    load = std::abs(a.balance) <= std::abs(b.balance) ? bracket.first : bracket.second;
  }
  const CurveState last = curve(load);
  if (!last.state) return result;
  result.state = last.state;
  result.end = BalanceEnd::Solved;
  result.load = load;
  return result;
}

}  // namespace vimtak::check
