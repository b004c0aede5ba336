#include "support/design_fixture.h"

#include "spring/geometry.h"

namespace vimtak::testing {

CALCSTATE state_with_model(const DesignAnswers& answers) {
  CALCSTATE s{};
  apply_answers(s, answers);
  GEOMETRY(s);
  return s;
}

}  // namespace vimtak::testing
