/*
 * Runs one design through the method's stages and packs the outcome into a DesignResult. The four
 * run functions each call run_method_stages once and pass its record to design_result; they differ
 * only in which summaries they add from that same run.
 */
#include "sweep/design_run.h"

#include "app/method_run.h"
#include "app/search.h"
#include "core/calcstate.h"
#include "energy/energy.h"

namespace vimtak::sweep {
namespace {

DesignEnding design_ending_of(Ending ending) {
  switch (ending) {
    case Ending::Converged:
      return DesignEnding::Converged;
    case Ending::NotConverged:
      return DesignEnding::NotConverged;
    case Ending::FoldOver:
      // FoldOver leaves the switch for the shared return below, so the function returns a value on
      // every path.
      break;
  }
  return DesignEnding::FoldOver;
}

}  // namespace

// Copies plain numbers out of the record, so the result does not depend on it afterwards. The code
// stays 0, and the exact and drop summaries keep their defaults until a caller fills them.
DesignResult design_result(const CALCSTATE& s, Ending ending) {
  DesignResult r;
  r.ending = design_ending_of(ending);
  r.KS = s.KS;
  r.PYMAX = s.PYMAX.value();
  r.VY = s.VY.value();
  r.WPOS = s.WPOS.value();
  r.WST = s.WST.value();
  r.ARESS = s.ARESS.value();
  r.APNEV = s.APNEV.value();
  r.NY = s.NY.value();
  r.DELY = s.DELY.value();
  r.DELX = s.DELX.value();
  r.DELYR = s.DELYR.value();
  r.DELXR = s.DELXR.value();
  r.DPP = s.DPP.value();
  r.GRES = s.GRES.value();
  r.SMAXMAX = s.SMAXMAX.value();
  r.ETA = s.ETA.value();
  return r;
}

DesignResult run_design(const SweepDesign& design) {
  const MethodRun run = run_method_stages(design.answers, design.overrides);
  return design_result(run.method, run.ending);
}

DesignResult run_design_exact(const SweepDesign& design) {
  const MethodRun run = run_method_stages(design.answers, design.overrides);
  DesignResult result = design_result(run.method, run.ending);
  result.exact = check::exact_summary(run);
  return result;
}

DesignResult run_design_drop(const SweepDesign& design) {
  const MethodRun run = run_method_stages(design.answers, design.overrides);
  DesignResult result = design_result(run.method, run.ending);
  result.drop = drop::drop_summary(run.model);
  return result;
}

// Both summaries come from one run; calling the two single variants would go through the stages
// twice.
DesignResult run_design_exact_drop(const SweepDesign& design) {
  const MethodRun run = run_method_stages(design.answers, design.overrides);
  DesignResult result = design_result(run.method, run.ending);
  result.exact = check::exact_summary(run);
  result.drop = drop::drop_summary(run.model);
  return result;
}

// The quantities stay at zero here, so the ending must be looked at before any of them is used.
DesignResult failed_design(int code) {
  DesignResult r;
  r.ending = DesignEnding::Error;
  r.code = code;
  return r;
}

}  // namespace vimtak::sweep
