/*
 * Finds an answer's entry by its exact name, and reads or writes that answer in DesignAnswers
 * through the member pointer its kind selects. The entry's other pointer is null, so the kind has
 * to be tested first.
 */
#include "input/answer_names.h"

namespace vimtak {

const AnswerName* answer_named(std::string_view name) {
  for (const AnswerName& answer : kAnswerNames) {
    if (answer.name == name) return &answer;
  }
  return nullptr;
}

void store_answer(DesignAnswers& answers, const AnswerName& answer, long double value) {
  if (answer.kind == AnswerKind::Integer) {
    answers.*answer.integer = static_cast<std::int16_t>(value);
  } else {
    answers.*answer.real = static_cast<double>(value);
  }
}

double answer_value(const DesignAnswers& answers, const AnswerName& answer) {
  return answer.kind == AnswerKind::Integer ? static_cast<double>(answers.*answer.integer)
                                            : answers.*answer.real;
}

}  // namespace vimtak
