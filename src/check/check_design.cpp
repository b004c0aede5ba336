/*
 * Sets the method's result for one design against the exact beam's. run_method runs the method's
 * stages and gives nothing if they raise a stopping floating-point exception; check_method_run
 * takes a finished run and fills the report in order: load, method state, method balance, exact
 * state, exact balance, screen, remarks. Later steps read what earlier ones stored, so the order
 * matters. method_stop_code is the other path, for a design that run_method turned down. Lengths
 * are in cm in the records and are multiplied by 10 for the messages.
 */
#include "check/check_design.h"

#include <fcntl.h>
#include <unistd.h>

#include <cfenv>
#include <cstdio>
#include <string>

#include "check/spring_curves.h"
#include "core/run_error.h"
#include "tool/child_process.h"

namespace vimtak::check {
namespace {

std::string kg(double load) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f kg", load);
  return text;
}

std::string mm(double length) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f mm", length);
  return text;
}

}  // namespace

std::string section_fault_words(const CALCSTATE& model) {
  // The comparisons ask for > 0, so a NaN thickness or width counts as a fault as well.
  bool positive = true;
  // D and B: each segment's mean thickness and width, and the root's own at KT.
  for (int i = 2; i <= model.KT; ++i) positive = positive && model.D[i] > 0 && model.B[i] > 0;
  if (positive) return "";
  // The sections run linearly between the answers at the root and the wheel end, so
  // one of those is at fault.
  std::string given;
  // The factor 10 turns cm into mm: DELN = -2.2 is reported as deln=-22 mm.
  const std::pair<const char*, double> ends[] = {{"deln", model.DELN.value() * 10},
                                                 {"delk", model.DELK.value() * 10},
                                                 {"bn", model.BN.value() * 10},
                                                 {"bk", model.BK.value() * 10}};
  for (const auto& [name, value] : ends) {
    if (value > 0) continue;
    char text[64];
    // The separator depends on whether a name was listed already, giving for example "deln=-22 mm,
    // bk=0 mm".
    std::snprintf(text, sizeof text, "%s%s=%g mm", given.empty() ? "" : ", ", name, value);
    given += text;
  }
  return "A section of the spring is 0 or below (" + given + ")";
}

std::string section_fault(const CALCSTATE& model) {
  const std::string fault = section_fault_words(model);
  if (fault.empty()) return "";
  return fault + ": the exact beam, its energy balance and the screen are not computed.";
}

std::vector<std::string> remarks_of(const CheckReport& report) {
  // With the exact beam left out, report.exact is empty and the tests below would read that as a
  // beam that finds no shape. The reason therefore stands alone.
  if (!report.not_computed.empty()) return {report.not_computed};
  std::vector<std::string> remarks;
  const Ending ending = report.run.ending;
  const bool exact_balances = report.exact_balanced.end == BalanceEnd::Solved;
  if (ending == Ending::FoldOver) {
    if (report.exact) {
      remarks.push_back("The method's spring folds over under " + kg(report.method_load) +
                        " (trial " + std::to_string(report.run.method.KS) +
                        "); the exact beam carries that load, the axle rising " +
                        mm(report.exact->DELY.value() * 10) + ".");
    } else {
      remarks.push_back("The method's spring folds over under " + kg(report.method_load) +
                        ", and the exact beam finds no shape there either.");
    }
  } else if (!report.exact) {
    remarks.push_back("The method carries " + kg(report.method_load) +
                      ", but the exact beam finds no shape under it.");
  }
  if (ending == Ending::NotConverged && exact_balances) {
    remarks.push_back(
        "The method's search gives up after 150 trials; the exact balance has a solution at " +
        kg(report.exact_balanced.load) + ".");
  }
  if (ending == Ending::Converged && !exact_balances) {
    remarks.push_back("The method accepts " + kg(report.method_load) +
                      ", but the exact balance has no solution.");
  }
  // The tests are independent, so one report can hold several remarks: a fold-over without an
  // exact balance gets its own sentence above and this one too.
  if (ending != Ending::Converged && !exact_balances) {
    remarks.push_back("Neither the method's search nor the exact balance finds a design load.");
  }
  if (report.method_balanced.end == BalanceEnd::FoldsOverFirst) {
    std::string text = "On the method's own curve the spring folds over at about " +
                       kg(report.method_balanced.curve_end) +
                       ", before the legs absorb the normative energy";
    text += exact_balances ? "; the exact beam balances at " + kg(report.exact_balanced.load) + "."
                           : ".";
    remarks.push_back(text);
  }
  return remarks;
}

std::optional<MethodRun> run_method(const CheckInputs& inputs) {
  // The exception flags are sticky: one raised by earlier work would still be set and would
  // condemn this design, so they are cleared first.
  std::feclearexcept(FE_ALL_EXCEPT);
  MethodRun run = run_method_stages(inputs.answers, inputs.overrides);
  settle_floating_point();
  // Flags outside kStoppingExceptions do not void the run.
  if (std::fetestexcept(kStoppingExceptions) != 0) return std::nullopt;
  return run;
}

CheckReport check_method_run(const MethodRun& run) {
  CheckReport report;
  report.run = run;
  const CALCSTATE& model = run.model;
  const CALCSTATE& method = run.method;
  report.method_load = method.PYMAX.value();
  // After the last rejected trial PYMAX has already been lowered by DPY, so adding it back gives
  // the load that was tried: PYMAX 490 with DPY 10 means a trial at 500 kg.
  if (run.ending == Ending::NotConverged) report.method_load = method.PYMAX + method.DPY;

  if (run.ending != Ending::FoldOver)
    report.at_method = method_state_at(model, report.method_load).state;
  // The method's load is a good guess for its balance, and that for the exact one.
  report.method_balanced =
      solve_balance([&](double load) { return method_state_at(model, load); }, report.method_load);
  // Tested after the method's state and balance are stored, so the early return keeps both and
  // leaves the exact parts and the screen at their defaults.
  report.not_computed = section_fault(model);
  if (!report.not_computed.empty()) {
    report.remarks = remarks_of(report);
    return report;
  }

  ExactBeam beam(beam_of(model));
  BeamSolution solution;
  const CurveState exact = exact_state_at(model, beam, report.method_load, &solution);
  report.exact = exact.state;
  report.exact_end = exact.solver;
  // Kept only together with a shape, so exact and exact_solution are either both present or both
  // empty.
  if (report.exact) report.exact_solution = solution;

  // The balance's load is used only if that balance was solved; otherwise the search starts from
  // the method's load.
  const double exact_guess = report.method_balanced.end == BalanceEnd::Solved
                                 ? report.method_balanced.load
                                 : report.method_load;
  report.exact_balanced =
      solve_balance([&](double load) { return exact_state_at(model, beam, load); }, exact_guess);
  report.screen = screen_design(model, beam, report.exact_balanced);
  report.remarks = remarks_of(report);
  return report;
}

tool::Result<int> method_stop_code(const CheckInputs& inputs) {
  // Runs in a child because the floating-point stop ends the process it happens in. The exit
  // status carries the code, and the lambda's 0 means that the stages ran through.
  tool::Result<tool::ChildProcess> child = tool::ChildProcess::start([&inputs] {
    // The run-time error message goes nowhere; only the status counts.
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDOUT_FILENO);
    enable_floating_point_stop();
    run_method_stages(inputs.answers, inputs.overrides);
    settle_floating_point();
    return 0;
  });
  if (!child) return child.outcome();
  const tool::ChildEnd end = child->wait();
  // A child ended by a signal has no exit status that could be read as a run-time error code.
  if (end.by_signal())
    return tool::Outcome::failed("the method's run on the design ended by signal " +
                                 std::to_string(end.signal));
  return end.exit_status;
}

double displacement_accuracy(const CALCSTATE& model) {
  return kPositionAccuracy * ExactBeam(beam_of(model)).total_length() * 10;  // cm -> mm
}

// The sign tells whether the exact value lies above or below the method's, not which is larger in
// size: 50 against 55 gives 10, and -50 against -55 gives -10. A NaN on either side gives nothing.
std::optional<double> difference_percent(double method, double exact, double accuracy) {
  if (method == 0 || !(std::abs(method) > accuracy && std::abs(exact) > accuracy))
    return std::nullopt;
  return (exact - method) / std::abs(method) * 100;
}

// Takes the record by value, so the caller's own stays in cm.
CALCSTATE in_report_units(CALCSTATE s) {
  convert_results_to_mm(s);
  convert_points_to_mm(s);
  return s;
}

}  // namespace vimtak::check
