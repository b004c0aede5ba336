/*
 * Carries one interactive run from the banner to the closing Enter. A single CALCSTATE passes
 * through every stage, each changing it in place, and the final section reports from what is left
 * in it.
 */
#include "app/run.h"

#include "app/search.h"
#include "core/calcstate.h"
#include "core/report_file.h"
#include "core/run_error.h"
#include "core/texts.h"
#include "input/readdata.h"
#include "output/report.h"
#include "output/summary.h"
#include "spring/geometry.h"

namespace vimtak {
namespace {

void print_banner(Console& console) {
  console.line(text::kBanner1.view());
  console.line(text::kBanner2.view());
  console.line(text::kBanner3.view());
  console.line(text::kBanner4.view());
  console.line(text::kBanner5.view());
  console.line(text::kBanner6.view());
  console.line("");
}

}  // namespace

void final_section(CALCSTATE& s, ReportFile& OUT, Console& console, AnswerReader& answers) {
  // Also true when trial 150 itself was accepted (KS = 150), not only when the search gave up with
  // KS = 151.
  if (s.KS >= kTrialLimit) console.line(text::kWarning.view());
  if (s.RZY < 0) {
    console.line(text::kOneSpace.view());
    console.line(text::kWarning.view());
  }
  if (s.RZY > 0) OUT1(s, OUT);
  if (s.RZY < 0) {
    console.line(text::kOneSpace.view());
    write_warning_line(OUT);
  }
  write_credit_lines(OUT);
  OUT.close();
  answers.discard_line();  // the wait for the Enter key
}

int run_calculation(AnswerReader& answers, Console& console) {
  ReportFile OUT;
  // Done before the banner and the questions, so a file that cannot be created stops the run
  // before the user has typed anything.
  if (const int code = OUT.create(OUTFILENAME); code != 0) stop_with_runtime_error(code);
  print_banner(console);
  CALCSTATE s{};
  READDATA(s, answers, console);
  GEOMETRY(s);
  const Ending ending = search_design_load(s);
  // The summary is called only for a converged search, after the results are in mm but before the
  // points are.
  finish_ending(s, ending, [&console](const CALCSTATE& results) { SUMMARY(results, console); });
  final_section(s, OUT, console, answers);
  return 0;
}

}  // namespace vimtak
