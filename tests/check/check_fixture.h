// Designs for the check's tests and the check of each.
#pragma once

#include <gtest/gtest.h>

#include "check/check_design.h"
#include "input/readdata.h"

namespace vimtak::check::testing {

// Accepted at the first trial with the legs absorbing at least the norm (R = 0.0058).
inline constexpr DesignAnswers kFirstTrialAboveNorm{1, 300, 8, 4, 3, 27.5, 27.5, 120, 120};
// Accepted at the first trial far below the norm (R = -0.41).
inline constexpr DesignAnswers kFirstTrialBelowNorm{1, 300, 8, 4, 3, 40, 40, 120, 120};
// Soft tyres: the search gives up after 150 trials.
inline constexpr DesignAnswers kNotConverged{1, 600, 10, 0.5, 3, 20, 12, 60, 40};
// A thin steel spring in the maximum-work case: it folds over at the first trial.
inline constexpr DesignAnswers kFoldsOver{0, 1450, 11, 1.8, 3, 9, 8, 30, 30};

inline CheckReport check_of(const DesignAnswers& answers) {
  const std::optional<MethodRun> run = run_method(CheckInputs{answers, {}});
  EXPECT_TRUE(run.has_value());
  return check_method_run(*run);
}

}  // namespace vimtak::check::testing
