// Reading a sequence of answers and comparing each with what it must give: the
// number stored, or the run-time error code.
#pragma once

#include <string>
#include <vector>

#include "input/answer_reader.h"

namespace vimtak::testing {

inline constexpr int kOk = 0;
inline constexpr int kUnreadable = 106;
inline constexpr int kOutOfRange = 201;
inline constexpr int kBeyondRange = 205;
inline const std::string kEndMark = "\x1A";

enum class Kind { Integer, Real };

struct Expected {
  Kind kind;
  double value;  // the stored number; checked only when code is kOk
  int code;
};

inline Expected integer(double value, int code = kOk) {
  return {Kind::Integer, value, code};
}
inline Expected real(double value, int code = kOk) {
  return {Kind::Real, value, code};
}

// Reads the answers one after another, each as its kind, and checks them.
void expect_answers(AnswerReader& reader, const std::vector<Expected>& answers);

}  // namespace vimtak::testing
