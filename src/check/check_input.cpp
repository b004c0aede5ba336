/*
 * Gathers the nine answers, and any leg or material values of the user's own, into one
 * CheckInputs, or refuses them with a sentence naming the value at fault. The answers come by one
 * of two routes: unnamed from a file descriptor in the order of kAnswerNames, or as NAME=VALUE
 * words in any order. The two is_..._argument tests sort the words beforehand, and the readers
 * rely on that sorting. The own-leg words are read after the answers, since they are judged with
 * the chosen material; set_up_record then turns the result into a record.
 */
#include "check/check_input.h"

#include "app/design_setup.h"
#include "core/run_error.h"
#include "input/answer_names.h"
#include "input/answer_reader.h"
#include "input/number_parsing.h"

namespace vimtak::check {
namespace {

std::string answer_name(std::size_t index) {
  // Indexes count from 0 and the message from 1, so index 0 is called answer 1.
  const AnswerName& n = kAnswerNames[index];
  return "answer " + std::to_string(index + 1) + " (" + std::string(n.name) + ", " +
         std::string(n.phrase) + ")";
}

// Codes other than the two named fall to the default, where the kind of answer picks the wording.
std::string what_code_means(int code, AnswerKind kind) {
  switch (code) {
    case error_code::kRangeCheck:
      return "is not an integer from -32768 to 32767";
    case error_code::kOverflow:
      return "is beyond the range of 64-bit numbers";
    default:
      return kind == AnswerKind::Integer ? "is not an integer" : "is not a number";
  }
}

// These limits are also spelled out in the kRangeCheck message above, so the two must change
// together.
constexpr int kLeastInteger = -32768;
constexpr int kLargestInteger = 32767;

}  // namespace

tool::Result<CheckInputs> read_answers_file(int fd) {
  CheckInputs inputs;
  AnswerReader reader(fd);
  for (std::size_t i = 0; i < kAnswerNames.size(); ++i) {
    const AnswerName& answer_of_dialog = kAnswerNames[i];
    // A long double takes either kind of answer, so a single store_answer call serves both
    // branches.
    long double value = 0;
    int code = 0;
    if (answer_of_dialog.kind == AnswerKind::Integer) {
      const IntegerAnswer answer = reader.read_integer();
      value = answer.value;
      code = answer.code;
    } else {
      const RealAnswer answer = reader.read_real();
      value = answer.value;
      code = answer.code;
    }
    if (code != 0) {
      // For a real number this code can also mean that the input ran out, so the message names
      // both possibilities.
      const bool ended =
          code == error_code::kInvalidNumber && answer_of_dialog.kind == AnswerKind::Real;
      return tool::Outcome::bad_input(answer_name(i) + " " +
                                      what_code_means(code, answer_of_dialog.kind) +
                                      (ended ? ", or the input ended before it" : ""));
    }
    store_answer(inputs.answers, answer_of_dialog, value);
  }
  return inputs;
}

// Judges the form alone, not whether the name exists or the value is a number: "deln=" passes,
// while "=5", "Deln=5" and "--x=5" do not.
bool is_answer_argument(std::string_view word) {
  const std::size_t equals = word.find('=');
  if (equals == std::string_view::npos || equals == 0) return false;
  for (const char c : word.substr(0, equals))
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

tool::Result<CheckInputs> read_answer_arguments(const std::vector<std::string_view>& words,
                                                std::size_t count) {
  CheckInputs inputs;
  std::vector<bool> given(count, false);
  for (const std::string_view word : words) {
    // The word must contain '='. Without one, find gives npos, npos + 1 wraps to 0, and the whole
    // word would serve as both name and value.
    const std::size_t equals = word.find('=');
    const std::string_view name = word.substr(0, equals);
    const std::string_view value = word.substr(equals + 1);
    const AnswerName* answer = answer_named(name);
    // answer_named points into kAnswerNames, so the distance from its start is the index. A name
    // at or past `count` is refused like an unknown one.
    if (answer == nullptr || static_cast<std::size_t>(answer - kAnswerNames.data()) >= count) {
      return tool::Outcome::bad_input("unknown answer \"" + std::string(name) + "\"");
    }
    const auto index = static_cast<std::size_t>(answer - kAnswerNames.data());
    if (given[index]) {
      return tool::Outcome::bad_input(answer_name(index) + " is given twice");
    }
    given[index] = true;
    long double number = 0;
    int code = 0;
    if (answer->kind == AnswerKind::Integer) {
      const IntegerToken token = parse_integer_token(value);
      number = token.value;
      code = token.code;
      // A token can parse without error and still be too large: 40000 is turned into a range error
      // here.
      if (code == 0 && (token.value < kLeastInteger || token.value > kLargestInteger))
        code = error_code::kRangeCheck;
    } else {
      const RealToken token = parse_real_token(value);
      number = token.value;
      code = token.code;
    }
    if (code != 0) {
      return tool::Outcome::bad_input(answer_name(index) + ": \"" + std::string(value) + "\" " +
                                      what_code_means(code, answer->kind));
    }
    store_answer(inputs.answers, *answer, number);
  }
  // If several answers are missing, the first in table order is the one reported.
  for (std::size_t i = 0; i < count; ++i) {
    if (!given[i]) return tool::Outcome::bad_input(answer_name(i) + " is missing");
  }
  return inputs;
}

bool is_own_leg_argument(std::string_view word) {
  // The form test runs first, so the name cut out here has at least one character and ends at a
  // real '='.
  return is_answer_argument(word) &&
         override_input_named(word.substr(0, word.find('='))) != nullptr;
}

tool::Outcome read_own_leg_arguments(const std::vector<std::string_view>& words,
                                     CheckInputs& inputs) {
  for (const std::string_view word : words) {
    const std::size_t equals = word.find('=');
    // Dereferenced without a test: each word must have passed is_own_leg_argument.
    const OverrideInput& input = *override_input_named(word.substr(0, equals));
    const std::string_view value = word.substr(equals + 1);
    // The table entry holds a pointer to member that picks the field to fill. An empty field means
    // not given yet, which is how a repeated name is noticed.
    std::optional<double>& slot = inputs.overrides.*input.value;
    const std::string named = std::string(input.name) + " (" + std::string(input.meaning) + ", " +
                              std::string(input.unit) + ")";
    if (slot) return tool::Outcome::bad_input(named + " is given twice");
    const RealToken token = parse_real_token(value);
    if (token.code != 0)
      return tool::Outcome::bad_input(named + ": \"" + std::string(value) + "\" " +
                                      what_code_means(token.code, AnswerKind::Real));
    slot = static_cast<double>(token.value);
  }
  // Judged after the last word, because the check takes the overrides as a whole. It also runs
  // when there are no words.
  const std::optional<DesignFault> fault = design_fault(inputs.overrides, inputs.answers.parmat);
  return fault ? tool::Outcome::bad_input(fault->message) : tool::Outcome::ok();
}

CALCSTATE set_up_record(const CheckInputs& inputs) {
  // Value-initialised, so each call starts from a fresh record and nothing carries over from an
  // earlier design.
  CALCSTATE s{};
  set_up_design(s, inputs.answers, inputs.overrides);
  return s;
}

}  // namespace vimtak::check
