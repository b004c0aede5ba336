// The inputs of a check: the nine answers, from a file in the dialog's form or from
// name=value arguments, and the record they set up.
//
// A file is read with the dialog's own reader, answer after answer, so the stored
// doubles are exactly those of vimtak. An argument is `name=value` with the sweep's
// column names (prpos gs skr po parmat deln delk bn bk), its value converted by the
// same reader's conversion of an answer's token; every name must be given once.
// The designer's own leg and material (xn yn xk yk xkol ykol e sb gam,
// input/design_overrides.h) are further `name=value` arguments, each optional, read by
// the same conversion into CheckInputs::overrides, with the nine answers from either
// source.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/calcstate.h"
#include "input/design_overrides.h"
#include "input/readdata.h"
#include "tool/outcome.h"

namespace vimtak::check {

struct CheckInputs {
  DesignAnswers answers;
  DesignOverrides overrides;  // the designer's own leg and material, over the set-up
};

// Reads the nine answers from the descriptor, as the dialog reads them. A failure is
// bad input whose message names the offending answer.
tool::Result<CheckInputs> read_answers_file(int fd);

// Reads `name=value` words (the program's arguments that are not options): the first
// `count` answers in the dialog's order, each given once (vimtak-size takes the five of
// the aircraft and its material and finds the four sections itself). A failure is bad
// input whose message names the offending answer.
tool::Result<CheckInputs> read_answer_arguments(const std::vector<std::string_view>& words,
                                                std::size_t count = 9);

// Whether `word` has the form of an answer argument (a name, "=", anything).
bool is_answer_argument(std::string_view word);

// Whether an answer argument names one of the leg's and material's inputs.
bool is_own_leg_argument(std::string_view word);

// Reads those arguments into inputs.overrides and checks them with the answers
// (design_fault); a failure is bad input whose message names the input.
tool::Outcome read_own_leg_arguments(const std::vector<std::string_view>& words,
                                     CheckInputs& inputs);

// The record after the program's set-up from these inputs and its spring model
// (set_up_design: apply_answers, the overrides, GEOMETRY), ready for the search. May
// raise a floating-point exception (the landing speed), as the dialog would.
CALCSTATE set_up_record(const CheckInputs& inputs);

}  // namespace vimtak::check
