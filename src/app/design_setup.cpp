/*
 * The order matters: overrides replace what the answers set, and GEOMETRY needs both in place.
 */
#include "app/design_setup.h"

#include "spring/geometry.h"

namespace vimtak {

void set_up_design(CALCSTATE& s, const DesignAnswers& answers, const DesignOverrides& overrides) {
  apply_answers(s, answers);
  apply_overrides(s, overrides);
  GEOMETRY(s, leg_of(overrides));
}

}  // namespace vimtak
