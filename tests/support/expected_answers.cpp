#include "support/expected_answers.h"

#include <gtest/gtest.h>

namespace vimtak::testing {

void expect_answers(AnswerReader& reader, const std::vector<Expected>& answers) {
  for (std::size_t k = 0; k < answers.size(); ++k) {
    const Expected& want = answers[k];
    SCOPED_TRACE("answer " + std::to_string(k + 1));
    if (want.kind == Kind::Integer) {
      const IntegerAnswer got = reader.read_integer();
      EXPECT_EQ(got.code, want.code);
      if (want.code == kOk) {
        EXPECT_EQ(got.value, want.value);
      }
    } else {
      const RealAnswer got = reader.read_real();
      EXPECT_EQ(got.code, want.code);
      if (want.code == kOk) {
        EXPECT_EQ(static_cast<double>(got.value), want.value);
      }
    }
  }
}

}  // namespace vimtak::testing
