/*
 * Turns a design record and the user's choices into a drop result. drop_balance sets up the case
 * and enlarges the spring's table until the energy balance falls within it; drop_design then
 * tabulates again around that balance and simulates, widening the range while the drop runs off
 * the table. Both report a missing answer through `failure` and leave the optional empty, so
 * callers have to test before using it.
 */
#include "drop/design_drop.h"

#include <cstdio>

#include "check/check_design.h"

namespace vimtak::drop {
namespace {

constexpr double kFirstRange = 3;          // of the leg's weight share
constexpr double kRangeOverBalance = 1.5;  // of the balance's force
constexpr double kWidening = 1.5;
// The range grows to 1.5 × 1.5^8, about 38 times the balance's force, before the drop is given up.
constexpr int kWidenings = 8;
// 3 × 2^12 = 12288 times the leg's weight share at the last try.
constexpr int kDoublings = 12;

std::string kg(double newtons) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f kg", newtons / kGravity);
  return text;
}

std::string curve_end(const DesignDrop& d, CurveKind curve) {
  const std::string end = d.spring.table ? kg(d.spring.table->largest_force()) : kg(0);
  if (curve == CurveKind::Method) return "the method's spring folds over above " + end;
  if (d.spring.solver_end != check::BeamEnd::Solved)
    return "the exact beam finds no shape above " + end + " (" +
           check::beam_end_text(d.spring.solver_end) + ")";
  return "the exact beam's axle no longer rises above " + end;
}

// The spring tabulated up to `largest_newtons` and the energy balance on that table.
void tabulate(DesignDrop& d, const CALCSTATE& model, const DropChoices& choices,
              double largest_newtons) {
  d.spring = tabulate_spring(model, choices.curve, largest_newtons / kGravity);
  // The old balance belongs to the old table; kept, it would hide that the new table has none.
  d.balance.reset();
  if (d.spring.table)
    d.balance = energy_balance(*d.spring.table, d.spring.tyre, d.setting.mass,
                               d.setting.impact_velocity, d.setting.lift);
}

}  // namespace

DesignDrop drop_balance(const CALCSTATE& model, const DropChoices& choices) {
  DesignDrop d;
  const double mass = model.GS.value() / 2;
  d.limit_height_mm = limit_drop_height_mm(model.GS.value(), model.SKR.value());
  d.height_mm = choices.height_mm.value_or(case_height_mm(choices.drop_case, d.limit_height_mm));
  d.setting.mass = mass;
  d.setting.impact_velocity = impact_velocity(d.height_mm);
  d.setting.lift = choices.lift.value_or(case_lift(choices.drop_case));
  d.setting.damping_ratio = choices.damping_ratio;
  d.setting.wheel_mass = choices.wheel_mass;
  d.strength = model.SB.value();
  // Neither curve means anything for a spring without bending stiffness.
  if (const std::string fault = check::section_fault_words(model); !fault.empty()) {
    d.failure = fault;
    return d;
  }
  double range = kFirstRange * mass * kGravity;
  tabulate(d, model, choices, range);
  // Doubling helps only while the curve itself goes on: once it ends early, or no table exists, a
  // larger range would bring nothing new.
  for (int k = 0; !d.balance && !d.spring.ends_early && d.spring.table && k < kDoublings; ++k) {
    range *= 2;
    tabulate(d, model, choices, range);
  }
  if (!d.balance)
    d.failure = "no energy balance: " + curve_end(d, choices.curve) +
                " before the spring and the tyre absorb the drop's energy";
  return d;
}

DesignDrop drop_design(const CALCSTATE& model, const DropChoices& choices) {
  DesignDrop d = drop_balance(model, choices);
  if (!d.balance) return d;
  double range = kRangeOverBalance * d.balance->force;
  tabulate(d, model, choices, range);
  for (int k = 0; k <= kWidenings; ++k) {
    // A balance found on the first table can be missing on this one, and without it no drop is
    // simulated.
    if (!d.balance) break;
    DropResult drop = simulate_drop(*d.spring.table, d.spring.tyre, d.setting);
    if (drop.end == DropEnd::Failed) {
      d.failure = "the integration of the drop gave up";
      return d;
    }
    if (drop.end != DropEnd::LeavesTable) {
      d.drop = std::move(drop);
      return d;
    }
    if (d.spring.ends_early) break;
    range *= kWidening;
    tabulate(d, model, choices, range);
  }
  d.failure = "the drop compresses the spring beyond its curve: " + curve_end(d, choices.curve);
  return d;
}

}  // namespace vimtak::drop
