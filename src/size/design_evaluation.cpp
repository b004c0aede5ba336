/*
 * Judges one spring design by turning each requirement into a room, what the design can take over
 * what it must, and keeping the smallest. The design method runs first, and a run that is missing
 * or did not converge ends the judgement there with room 0. The method's own requirements come
 * next, and their least room decides whether the costlier screen and reserve drop are run on the
 * same MethodRun. One Judgement gathers the verdicts along the way and is written into the
 * Evaluation at the end, so every return path has to call put. The mass alone can also be had
 * without the search.
 */
#include "size/design_evaluation.h"

#include <cfenv>
#include <string>

#include "check/check_design.h"
#include "core/floating_point_pause.h"
#include "drop/design_drop.h"
#include "energy/energy.h"

namespace vimtak::size {

std::string_view constraint_name(Constraint constraint) {
  switch (constraint) {
    case Constraint::Search:
      return "search";
    case Constraint::Margin:
      return "margin";
    case Constraint::Strength:
      return "strength";
    case Constraint::Dely:
      return "max-dely";
    case Constraint::ScreenVelocity:
      return "screen-velocity";
    case Constraint::ScreenReaction:
      return "screen-ground-reaction";
    case Constraint::ScreenInertia:
      return "screen-inertia";
    case Constraint::ScreenReserve:
      return "screen-reserve";
    case Constraint::Drop:
      return "drop";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler can
  // warn when a new constraint is left out.
  return "search";
}

std::string constraint_words(Constraint constraint) {
  switch (constraint) {
    case Constraint::Search:
      return "the design-load search converging";
    case Constraint::Margin:
      return "the strength margin ETA";
    case Constraint::Strength:
      return "the largest stress against the ultimate strength";
    case Constraint::Dely:
      return "the axle's rise DELY";
    case Constraint::ScreenVelocity:
      return "the screen's limit descent velocity";
    case Constraint::ScreenReaction:
      return "the screen's ground-reaction factor";
    case Constraint::ScreenInertia:
      return "the screen's inertia factor";
    case Constraint::ScreenReserve:
      return "the screen's reserve energy";
    case Constraint::Drop:
      return "the reserve drop's largest stress against the ultimate strength";
  }
  return {};
}

namespace {

// The least room so far, and whether every requirement holds.
class Judgement {
 public:
  // The comparison is strict, so of two equal rooms the one added first stays binding and the
  // order of the calls matters. The verdict is passed in rather than derived from the room,
  // because the division may round differently from the rule's own comparison.
  void add(Constraint constraint, bool holds, double room) {
    holds_ = holds_ && holds;
    if (first_ || room < room_) {
      binding_ = constraint;
      room_ = room;
      first_ = false;
    }
  }
  void fail(Constraint constraint) { add(constraint, false, 0); }
  void put(Evaluation& e) const {
    e.holds = holds_;
    e.binding = binding_;
    e.room = room_;
  }
  double room() const { return room_; }

 private:
  // first_ lets the first room in whatever its size; against the initial room_ of 0 no positive
  // room would ever be taken.
  bool holds_ = true, first_ = true;
  Constraint binding_ = Constraint::Search;
  double room_ = 0;
};

void judge_screen(const MethodRun& run, Evaluation& e, Judgement& judgement) {
  const check::CheckReport report = check::check_method_run(run);
  const check::Screen& screen = report.screen;
  e.screened = true;
  e.ground_reaction = screen.ground_reaction;
  e.inertia_factor = screen.inertia_factor;
  e.reserve_stress = screen.reserve_stress;
  if (!screen.velocity_met()) judgement.fail(Constraint::ScreenVelocity);
  // Without a solved balance there are no factors to judge, so the failure is booked on the ground
  // reaction alone and the inertia rule is not added.
  if (screen.design.end != check::BalanceEnd::Solved) {
    judgement.fail(Constraint::ScreenReaction);
  } else {
    judgement.add(Constraint::ScreenReaction, screen.ground_reaction_met(),
                  screen.ground_reaction / check::kLeastGroundReaction);
    judgement.add(Constraint::ScreenInertia, screen.inertia_met(),
                  screen.inertia_factor / check::kLeastInertiaFactor);
  }
  if (screen.reserve.end != check::BalanceEnd::Solved) {
    judgement.fail(Constraint::ScreenReserve);
  } else {
    judgement.add(Constraint::ScreenReserve, screen.reserve_met(),
                  screen.strength / screen.reserve_stress);
  }
}

// vimtak-drop's reserve drop on the exact curve, as `vimtak-drop --case reserve` runs it.
drop::DropChoices reserve_drop() {
  drop::DropChoices choices;
  choices.curve = drop::CurveKind::Exact;
  choices.drop_case = drop::DropCase::Reserve;
  return choices;
}

void judge_drop(const MethodRun& run, Evaluation& e, Judgement& judgement) {
  const FloatingPointStopPaused paused;
  const drop::DesignDrop d = drop::drop_design(run.model, reserve_drop());
  e.dropped = true;
  // Stored before the test for an answer, so a drop that fails still leaves its balance load for
  // the box bound. Dividing the force by gravity gives kg.
  if (d.balance) e.drop_balance_load = d.balance->force / drop::kGravity;
  if (!d.drop) {
    judgement.fail(Constraint::Drop);
    return;
  }
  e.drop_answered = true;
  e.drop_stress = d.drop->largest_stress;
  // With a strength of 150 and a largest stress of 120 the room is 1.25.
  judgement.add(Constraint::Drop, e.drop_stress <= d.strength, d.strength / e.drop_stress);
}

}  // namespace

Evaluation evaluate_design(const check::CheckInputs& inputs, const Requirements& requirements,
                           double screen_from, bool drop_balance) {
  Evaluation e;
  Judgement judgement;
  const std::optional<MethodRun> run = check::run_method(inputs);
  if (!run) {
    e.result = sweep::failed_design(0);
    judgement.fail(Constraint::Search);
    judgement.put(e);
    return e;
  }
  e.result = sweep::design_result(run->method, run->ending);
  e.strength = run->model.SB.value();
  // The result and strength are already stored, so the caller still sees the figures of a search
  // that did not converge.
  if (run->ending != Ending::Converged) {
    judgement.fail(Constraint::Search);
    judgement.put(e);
    return e;
  }
  const sweep::DesignResult& r = e.result;
  if (inputs.answers.prpos == 1) {
    judgement.add(Constraint::Margin, r.ETA >= requirements.margin, r.ETA / requirements.margin);
  } else {
    judgement.add(Constraint::Strength, r.SMAXMAX <= e.strength, e.strength / r.SMAXMAX);
  }
  if (requirements.max_dely) {
    judgement.add(Constraint::Dely, r.DELY <= *requirements.max_dely,
                  *requirements.max_dely / r.DELY);
  }
  // Taken before the screen adds its rooms, so a failed screen does not keep the drop from
  // running. With ETA 0.9, a margin of 1 and screen_from 1, the room is 0.9 and both are skipped;
  // with screen_from 0 they would run.
  const bool method_requirements_met = judgement.room() >= screen_from;
  if (requirements.screen && method_requirements_met) judge_screen(*run, e, judgement);
  if (requirements.drop && method_requirements_met) {
    judge_drop(*run, e, judgement);
  } else if (requirements.drop && drop_balance) {
    const FloatingPointStopPaused paused;
    const drop::DesignDrop d = drop::drop_balance(run->model, reserve_drop());
    if (d.balance) e.drop_balance_load = d.balance->force / drop::kGravity;
  }
  judgement.put(e);
  return e;
}

double spring_mass(const check::CheckInputs& inputs) {
  std::fenv_t held;
  std::feholdexcept(&held);
  CALCSTATE s = check::set_up_record(inputs);
  // The margin's own formula is not wanted here: only the mass.
  s.PRPOS = 0;
  MARGINS(s);
  // Puts back the caller's floating-point environment and discards the exception flags raised
  // since it was saved.
  std::fesetenv(&held);
  return s.GRES.value();
}

}  // namespace vimtak::size
