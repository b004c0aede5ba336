// The check of one design: the method as vimtak computes it, the exact beam under
// the same load, the energy balance solved on both spring curves, and the
// airworthiness screen on the exact curve.
//
// Everything starts from the record that the program's own stages leave: the set-up
// (apply_answers and whatever the inputs add over it) and GEOMETRY give the model;
// search_design_load and finish_ending give the method's column bit for bit. The
// exact beam, the balances and the screen are built from that model (X0, Y0, DZ, E,
// JX, the landing case), so whatever changes the model changes them too.
//
// The method's stages must run without the floating-point stop (check_design tests
// the exception flags itself); a design that would stop vimtak is reported, not run
// further (see method_stop_code for the code).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/method_run.h"
#include "app/search.h"
#include "check/balance.h"
#include "check/calculix_check.h"
#include "check/check_input.h"
#include "check/exact_beam.h"
#include "check/screen.h"
#include "core/calcstate.h"
#include "tool/outcome.h"

namespace vimtak::check {

struct CheckReport {
  MethodRun run;
  // The load of the method's last trial, the one its deflections belong to: PYMAX,
  // except after the 150th rejected trial (PYMAX was lowered once more).
  double method_load = 0;
  // The method's curve and the exact beam at method_load, judged (cm). `at_method`
  // is empty after a fold-over; `exact` when the exact beam finds no shape.
  std::optional<CALCSTATE> at_method, exact;
  BeamEnd exact_end = BeamEnd::Solved;  // why the exact beam finds no shape there
  std::optional<BeamSolution> exact_solution;
  BalanceSolution method_balanced, exact_balanced;
  Screen screen;
  // Why the exact beam, its balance and the screen are not computed, in a sentence;
  // empty when they are (see section_fault).
  std::string not_computed;
  // What the method gives that the exact beam does not share, in sentences.
  std::vector<std::string> remarks;
  // CalculiX's answer at method_load, when asked for (--ccx) and solved.
  std::optional<CalculixAnswer> calculix;
};

// What the method gives that the exact beam does not share, and the reverse: a
// fold-over where the exact beam carries the load, a search that gives up where the
// exact balance has a solution, an accepted load without an exact balance, a method's
// curve that folds over before it balances.
std::vector<std::string> remarks_of(const CheckReport& report);

// A spring with a section of 0 or below (a segment's mean thickness or width, or the
// root's, from the answers at the root and the wheel end) has no bending stiffness,
// or a negative one, and the exact beam of it folds over on itself: the sentence that says so and
// names the answers at fault, or "" for a spring whose every section is above 0. The
// method's part stays as vimtak computes it, with its own balance.
std::string section_fault(const CALCSTATE& model);
// The same without what the check leaves out: "A section of the spring is 0 or below
// (deln=-22 mm)", or "".
std::string section_fault_words(const CALCSTATE& model);

// The method's part alone: the stages on a fresh record (app/method_run.h). Empty when a
// floating-point exception was raised on the way (the design stops vimtak with a run-time error).
std::optional<MethodRun> run_method(const CheckInputs& inputs);

// The rest of the check, from the method's run.
CheckReport check_method_run(const MethodRun& run);

// The run-time error code with which vimtak stops on these inputs: the set-up and the
// method's stages run in a child process (tool/child_process.h) with the
// floating-point stop, as in vimtak. 0 when none; a failure when the child cannot be
// started or ends by a signal.
tool::Result<int> method_stop_code(const CheckInputs& inputs);

// The exact beam's stated accuracy of a displacement, mm: kPositionAccuracy of the
// leg's length (the model's segments, in cm).
double displacement_accuracy(const CALCSTATE& model);

// (exact - method) / |method| in per cent, where both values lie above `accuracy` in
// size; nothing where either does not (a difference of solver noise), nor where the
// method's is 0.
std::optional<double> difference_percent(double method, double exact, double accuracy);

// The program's conversions of a record in cm to the units of the report (mm).
CALCSTATE in_report_units(CALCSTATE s);

}  // namespace vimtak::check
