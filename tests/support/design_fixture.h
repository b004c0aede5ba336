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

// The overrides below are inline, so that each is set before the tables of a test file
// that includes this header copy it.

// Overrides with the inputs named: given({{"xk", 850}, {"e", 7200}}).
DesignOverrides given(std::initializer_list<std::pair<std::string_view, double>> inputs);

// Every override given, with the program's own values for steel (parmat 3).
inline const DesignOverrides kProgramValues = given({{"xn", 0},
                                                     {"yn", 400},
                                                     {"xk", 670},
                                                     {"yk", 40},
                                                     {"xkol", 750},
                                                     {"ykol", 0},
                                                     {"e", 21000},
                                                     {"sb", 120},
                                                     {"gam", 7.85}});

// A leg and material of one's own, every input given: the root off x = 0, the datum off
// the axle, a glass-fibre-like material.
inline const DesignOverrides kOwnLegAndMaterial = given({{"xn", 150},
                                                         {"yn", 520},
                                                         {"xk", 820},
                                                         {"yk", 110},
                                                         {"xkol", 900},
                                                         {"ykol", 60},
                                                         {"e", 4400},
                                                         {"sb", 100},
                                                         {"gam", 1.9}});

// A record after the set-up of `answers` with `overrides` and the spring model.
CALCSTATE state_with_own_leg(const DesignAnswers& answers, const DesignOverrides& overrides);

}  // namespace vimtak::testing
