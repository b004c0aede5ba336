// One design through the program's own calculation, fed from the answers instead of
// the dialog.
//
// run_design runs the method's stages for one design (run_method_stages,
// app/method_run.h: the answers, the designer's own leg and material over them,
// GEOMETRY, the design-load search and what the run does in its ending) and keeps the
// record's quantities as the report would print them.
//
// A floating-point stop in any stage ends the calling process with the run-time error
// code as its exit status (core/run_error.h), so run_design is meant to be called in a
// process of its own, with floating-point stops enabled and standard output discarded.
#pragma once

#include <cstdint>

#include "app/search.h"
#include "check/exact_summary.h"
#include "core/calcstate.h"
#include "drop/drop_summary.h"
#include "input/design_overrides.h"
#include "input/readdata.h"

namespace vimtak::sweep {

// One design of a sweep: the nine answers and the optional inputs given for it, which
// the model can take (design_fault).
struct SweepDesign {
  DesignAnswers answers;
  DesignOverrides overrides;
};

enum class DesignEnding : std::uint8_t { Converged, NotConverged, FoldOver, Error };

// Plain data, so that it can travel through a pipe as it is.
struct DesignResult {
  DesignEnding ending = DesignEnding::Error;
  int code = 0;  // the run-time error code of an Error ending, else 0
  int KS = 0;    // the last trial of the search
  // In the units of the report: kg, m/s, N*m, mm, kg/mm2. Meaningful in the converged
  // and not-converged endings; after a fold-over only PYMAX (the load of the folding
  // trial) and VY are.
  double PYMAX = 0, VY = 0, WPOS = 0, WST = 0, ARESS = 0, APNEV = 0, NY = 0;
  double DELY = 0, DELX = 0, DELYR = 0, DELXR = 0, DPP = 0, GRES = 0, SMAXMAX = 0, ETA = 0;
  check::ExactSummary exact;  // run_design_exact on a converged design only
  drop::DropSummary drop;     // run_design_drop on a design that ran
};

DesignResult run_design(const SweepDesign& design);
// The result a record holds after the stages, the search having ended in `ending`.
DesignResult design_result(const CALCSTATE& s, Ending ending);
// run_design, then vimtak-check's exact columns of a converged design.
DesignResult run_design_exact(const SweepDesign& design);
// run_design, then vimtak-drop's limit and reserve drops (drop/drop_summary.h), and the
// same with the exact columns too.
DesignResult run_design_drop(const SweepDesign& design);
DesignResult run_design_exact_drop(const SweepDesign& design);

// The result of a design whose process ended with `code` instead of a result.
DesignResult failed_design(int code);

}  // namespace vimtak::sweep
