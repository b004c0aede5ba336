/*
 * Takes one record through set-up, search and ending, keeping a copy from halfway.
 */
#include "app/method_run.h"

#include "app/design_setup.h"

namespace vimtak {

MethodRun run_method_stages(const DesignAnswers& answers, const DesignOverrides& overrides) {
  MethodRun run;
  CALCSTATE& s = run.method;
  set_up_design(s, answers, overrides);
  // Copied now because the search and the ending change s in place.
  run.model = s;
  run.ending = search_design_load(s);
  finish_ending(s, run.ending, [](const CALCSTATE&) {});  // no console summary
  return run;
}

}  // namespace vimtak
