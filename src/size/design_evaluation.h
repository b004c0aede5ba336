// Whether one design holds: the method run in this process by the program's own
// stages, and the sizing's requirements judged on what it gives.
//
// A design holds when the method's search converges without a floating-point
// exception on the way (a design that would stop vimtak with a run-time error does not
// hold) and
//   - in the operational landing case (prpos = 1) the strength margin ETA is at least
//     `margin`; in the maximum-work case the largest stress SMAXMAX is at most the
//     ultimate strength SB;
//   - with `max_dely`, the axle's rise DELY is at most that (mm);
//   - with `screen`, vimtak-check's airworthiness screen on the exact beam passes all
//     four of its rules (check/screen.h);
//   - with `drop`, the reserve drop that vimtak-drop simulates (1.44 times the limit
//     drop's height, a lift equal to the weight, on the exact beam's curve, undamped,
//     the wheel massless: drop/design_drop.h) stresses the spring no more than the
//     ultimate strength SB. A drop without an answer (the curve ends before the spring
//     and the tyre absorb the drop's energy) does not hold.
// Every figure is the one vimtak reports for the design, bit for bit; the stages run
// with the floating-point stop held and the exception flags are tested afterwards
// (check::run_method), so evaluations may run side by side on threads, each with its
// own record and its own floating-point state.
//
// Each requirement is judged by its room: what the design can take over what it must,
// ETA / margin, SB / SMAXMAX, max_dely / DELY, for the screen 2 x load / weight
// over 2.0, the inertia factor over 2.67, the strength over the reserve stress, and for
// the drop the strength over the drop's largest stress. A
// design holds when every room is at least 1 (each compared as written above, so a
// room of exactly 1 is what the rule's own comparison says). A search that does not
// converge, a screen balance without a solution or a descent velocity below the rules'
// band has room 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "check/check_input.h"
#include "sweep/design_run.h"

namespace vimtak::size {

struct Requirements {
  double margin = 1.0;             // the least ETA, operational landing
  std::optional<double> max_dely;  // mm
  bool screen = false;
  bool drop = false;  // the reserve drop within the ultimate strength
};

enum class Constraint : std::uint8_t {
  Search,          // the method's search converges
  Margin,          // ETA >= margin
  Strength,        // SMAXMAX <= SB
  Dely,            // DELY <= max_dely
  ScreenVelocity,  // the limit descent velocity is within the rules' band or above it
  ScreenReaction,  // ground-reaction factor >= 2.0
  ScreenInertia,   // inertia factor >= 2.67
  ScreenReserve,   // largest stress of the reserve energy <= SB
  Drop,            // the reserve drop's largest stress <= SB
};

// "margin", "strength", ... as the JSON names them.
std::string_view constraint_name(Constraint constraint);
// The constraint in words: "the strength margin ETA of at least 1".
std::string constraint_words(Constraint constraint);

struct Evaluation {
  sweep::DesignResult result;  // what vimtak gives for the design (Error: it stops vimtak)
  bool holds = false;
  // A design that holds: the requirement with the least room. One that does not: the
  // one with the least room, the search first.
  Constraint binding = Constraint::Search;
  double room = 0;
  bool screened = false;  // the screen was run (only after the method's requirements)
  double ground_reaction = 0, inertia_factor = 0, reserve_stress = 0;  // the screen's figures
  double strength = 0;                                                 // SB, kg/mm2
  bool dropped = false;  // the reserve drop was simulated (only after the method's requirements)
  bool drop_answered = false;  // it has an answer
  double drop_stress = 0;      // its largest stress, kg/mm2
  // The ground force at which the spring and the tyre have absorbed the reserve drop's
  // energy (the drop's energy balance, drop/design_drop.h), kg; 0 when not found. What
  // the box bound takes from the design.
  double drop_balance_load = 0;
};

// `inputs`: the aircraft, the material and the four sections. The screen and the drop
// are run only when every room of the method's requirements is at least `screen_from`
// (a design that misses one of them by more needs neither to be judged). With the drop
// required and `drop_balance`, a converged design that is not dropped still has its
// drop's energy balance found (drop::drop_balance, without the drop itself), for the
// box bound.
Evaluation evaluate_design(const check::CheckInputs& inputs, const Requirements& requirements,
                           double screen_from = 0, bool drop_balance = false);

// The spring's mass GRES as vimtak computes it for these inputs (its set-up, GEOMETRY
// and the mass formula of MARGINS), without the search: equal, bit for bit, to the
// GRES of a converged run.
double spring_mass(const check::CheckInputs& inputs);

}  // namespace vimtak::size
