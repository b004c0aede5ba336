// The drop of one design: the rule's case set up from the design's weight and wing
// area, the spring's curve tabulated over the range the drop needs, the static energy
// balance and the simulated drop on that same table.
//
// The table's range is found from the energy balance: first up to 3 times the leg's
// share of the weight (doubled while the balance lies beyond it), then 1.5 times the
// balance's force, a new table of 49 points evenly spaced in load. The spring's own
// force stays at or below the balance's in the drops the tests make (a damper and a wheel
// mass take their share of the ground's force); a drop that still went beyond the table
// has no answer. The spring's curve may end first: the method's spring
// folds over, or the exact beam finds no shape; the drop then has no answer, and says
// where the curve ended. A spring with a section of 0 or below has no drop on either
// curve (check::section_fault_words says which answer).
#pragma once

#include <optional>
#include <string>

#include "core/calcstate.h"
#include "drop/drop_rules.h"
#include "drop/drop_simulation.h"
#include "drop/spring_table.h"

namespace vimtak::drop {

struct DropChoices {
  CurveKind curve = CurveKind::Exact;
  DropCase drop_case = DropCase::Limit;
  std::optional<double> height_mm;  // in place of the rule's
  std::optional<double> lift;       // in place of the case's
  double damping_ratio = 0;
  double wheel_mass = 0;  // kg
};

struct DesignDrop {
  double limit_height_mm = 0;  // the rule's, from the wing loading
  double height_mm = 0;        // the one dropped from
  DropSetting setting;
  double strength = 0;  // SB, kg/mm2
  TabulatedSpring spring;
  std::optional<EnergyBalance> balance;
  std::optional<DropResult> drop;
  std::string failure;  // why there is no drop; empty when simulated
};

// `model`: a record after the set-up and GEOMETRY (cm).
DesignDrop drop_design(const CALCSTATE& model, const DropChoices& choices);

// The first part of drop_design: the case set up and the energy balance found on the
// first table (up to 3 times the leg's weight share, doubled while the balance lies
// beyond it), without the table over the balance's range and without the drop. What
// `failure` says when there is no balance is drop_design's.
DesignDrop drop_balance(const CALCSTATE& model, const DropChoices& choices);

}  // namespace vimtak::drop
