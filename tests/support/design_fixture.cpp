#include "support/design_fixture.h"

#include <stdexcept>
#include <string>

#include "app/design_setup.h"
#include "spring/geometry.h"

namespace vimtak::testing {

CALCSTATE state_with_model(const DesignAnswers& answers) {
  CALCSTATE s{};
  apply_answers(s, answers);
  GEOMETRY(s);
  return s;
}

DesignOverrides given(std::initializer_list<std::pair<std::string_view, double>> inputs) {
  DesignOverrides overrides;
  for (const auto& [name, value] : inputs) {
    const OverrideInput* input = override_input_named(name);
    if (input == nullptr) throw std::invalid_argument("no input " + std::string(name));
    overrides.*input->value = value;
  }
  return overrides;
}

CALCSTATE state_with_own_leg(const DesignAnswers& answers, const DesignOverrides& overrides) {
  CALCSTATE s{};
  set_up_design(s, answers, overrides);
  return s;
}

}  // namespace vimtak::testing
