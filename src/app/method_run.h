// The method's stages for one design, without the dialog: the one sequence that
// every tool runs (the check, the sweep, the drop test and the sizing).
//
// run_method_stages takes a fresh record through the stages in the order of a run:
// set_up_design (the nine answers, the designer's own leg and material over them,
// GEOMETRY), the design-load search, and what the run does in its ending
// (finish_ending, without the console summary). `model` is the record as GEOMETRY
// leaves it (cm); `method` the record after the ending, bit for bit the one whose
// report vimtak writes for the same answers.
//
// A floating-point stop in a stage ends the process with the run-time error code,
// as in vimtak, when floating-point stops are enabled (core/run_error.h); without
// them the stages run on and raise the exception flags instead.
#pragma once

#include "app/search.h"
#include "core/calcstate.h"
#include "input/design_overrides.h"
#include "input/readdata.h"

namespace vimtak {

struct MethodRun {
  CALCSTATE model;  // after the set-up and GEOMETRY, in cm
  Ending ending = Ending::FoldOver;
  CALCSTATE method;  // after the search and finish_ending: what vimtak reports (mm)
};

MethodRun run_method_stages(const DesignAnswers& answers, const DesignOverrides& overrides);

}  // namespace vimtak
