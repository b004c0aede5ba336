// Records set up as the dialog would leave them, for tests that run single stages.
#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

#include "core/calcstate.h"
#include "input/design_overrides.h"
#include "input/readdata.h"

namespace vimtak::testing {

// The typical light aircraft: operational landing, 600 kg, 10 m2, 2 kg/cm2, steel,
// 20/12 mm thick and 60/40 mm wide.
inline constexpr DesignAnswers kTypicalDesign{1, 600, 10, 2, 3, 20, 12, 60, 40};

// A record after the dialog and the spring model for `answers`.
CALCSTATE state_with_model(const DesignAnswers& answers);

// Overrides with the inputs named: given({{"xk", 850}, {"e", 7200}}).
DesignOverrides given(std::initializer_list<std::pair<std::string_view, double>> inputs);

// Every override given, with the program's own values for steel (parmat 3).
extern const DesignOverrides kProgramValues;

// A record after the set-up of `answers` with `overrides` and the spring model.
CALCSTATE state_with_own_leg(const DesignAnswers& answers, const DesignOverrides& overrides);

}  // namespace vimtak::testing
