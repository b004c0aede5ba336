// Records set up as the dialog would leave them, for tests that run single stages.
#pragma once

#include "core/calcstate.h"
#include "input/readdata.h"

namespace vimtak::testing {

// The typical light aircraft: operational landing, 600 kg, 10 m2, 2 kg/cm2, steel,
// 20/12 mm thick and 60/40 mm wide.
inline constexpr DesignAnswers kTypicalDesign{1, 600, 10, 2, 3, 20, 12, 60, 40};

// A record after the dialog and the spring model for `answers`.
CALCSTATE state_with_model(const DesignAnswers& answers);

}  // namespace vimtak::testing
