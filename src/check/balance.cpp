#include "check/balance.h"

#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <cstdint>

#include "check/spring_curves.h"

namespace vimtak::check {
namespace {

constexpr int kDoublings = 40;
constexpr int kEndBisections = 60;
constexpr int kLoadBits = 50;
constexpr std::uintmax_t kRootIterations = 200;

}  // namespace

BalanceSolution solve_balance(const SpringCurve& curve, double first_load) {
  BalanceSolution result;
  double low = 0;
  std::optional<CALCSTATE> at_low = curve(low);
  if (!at_low || !std::isfinite(balance_of(*at_low))) return result;
  double low_balance = balance_of(*at_low);
  if (low_balance >= 0) return result;  // the norm is met with no load: nothing to solve
  double high = first_load;
  double high_balance = 0;
  for (int k = 0;; ++k) {
    const std::optional<CALCSTATE> at_high = curve(high);
    if (!at_high) {
      // The curve ends between low and high: find where, watching for a load that
      // already meets the norm.
      double carried = low, folded = high;
      bool found = false;
      for (int b = 0; b < kEndBisections && !found; ++b) {
        const double middle = (carried + folded) / 2;
        const std::optional<CALCSTATE> at_middle = curve(middle);
        if (!at_middle) {
          folded = middle;
          continue;
        }
        const double r = balance_of(*at_middle);
        if (!std::isfinite(r)) return result;
        if (r >= 0) {
          high = middle;
          high_balance = r;
          found = true;
        } else {
          carried = middle;
          low = middle;
          low_balance = r;
        }
      }
      if (!found) {
        result.end = BalanceEnd::FoldsOverFirst;
        result.curve_end = carried;
        return result;
      }
      break;
    }
    high_balance = balance_of(*at_high);
    if (!std::isfinite(high_balance)) return result;
    if (high_balance >= 0) break;
    low = high;
    low_balance = high_balance;
    if (k == kDoublings) {
      result.end = BalanceEnd::NoBracket;
      return result;
    }
    high *= 2;
  }
  double load = high;
  if (high_balance > 0) {
    bool failed = false;
    auto balance_at = [&](double p) {
      const std::optional<CALCSTATE> s = curve(p);
      if (!s) {
        failed = true;
        return 0.0;
      }
      return balance_of(*s);
    };
    std::uintmax_t iterations = kRootIterations;
    const auto bracket = boost::math::tools::toms748_solve(
        balance_at, low, high, low_balance, high_balance,
        boost::math::tools::eps_tolerance<double>(kLoadBits), iterations);
    if (failed) return result;
    // Of the two ends, the one nearer to the balance.
    const std::optional<CALCSTATE> a = curve(bracket.first);
    const std::optional<CALCSTATE> b = curve(bracket.second);
    if (!a || !b) return result;
    load = std::abs(balance_of(*a)) <= std::abs(balance_of(*b)) ? bracket.first : bracket.second;
  }
  result.state = curve(load);
  if (!result.state) return result;
  result.end = BalanceEnd::Solved;
  result.load = load;
  return result;
}

}  // namespace vimtak::check
