#include "check/check_input.h"

#include <cstdint>
#include <functional>

#include "app/design_setup.h"
#include "input/answer_reader.h"
#include "input/number_parsing.h"

namespace vimtak::check {
namespace {

enum class Kind { Integer, Real };

struct InputName {
  std::string_view name;
  std::string_view meaning;
  Kind kind;
  std::function<void(CheckInputs&, long double)> store;
};

// The answers in the dialog's order.
const std::vector<InputName>& input_names() {
  static const std::vector<InputName> names = {
      {"prpos", "the landing case", Kind::Integer,
       [](CheckInputs& in, long double v) { in.answers.prpos = static_cast<std::int16_t>(v); }},
      {"gs", "the aircraft weight", Kind::Real,
       [](CheckInputs& in, long double v) { in.answers.gs = static_cast<double>(v); }},
      {"skr", "the wing area", Kind::Real,
       [](CheckInputs& in, long double v) { in.answers.skr = static_cast<double>(v); }},
      {"po", "the tyre pressure", Kind::Real,
       [](CheckInputs& in, long double v) { in.answers.po = static_cast<double>(v); }},
      {"parmat", "the spring material", Kind::Integer,
       [](CheckInputs& in, long double v) { in.answers.parmat = static_cast<std::int16_t>(v); }},
      {"deln", "the root thickness", Kind::Real,
       [](CheckInputs& in, long double v) { in.answers.deln = static_cast<double>(v); }},
      {"delk", "the wheel-end thickness", Kind::Real,
       [](CheckInputs& in, long double v) { in.answers.delk = static_cast<double>(v); }},
      {"bn", "the root width", Kind::Real,
       [](CheckInputs& in, long double v) { in.answers.bn = static_cast<double>(v); }},
      {"bk", "the wheel-end width", Kind::Real,
       [](CheckInputs& in, long double v) { in.answers.bk = static_cast<double>(v); }},
  };
  return names;
}

std::string answer_name(std::size_t index) {
  const InputName& n = input_names()[index];
  return "answer " + std::to_string(index + 1) + " (" + std::string(n.name) + ", " +
         std::string(n.meaning) + ")";
}

std::string what_code_means(int code, Kind kind) {
  switch (code) {
    case 201:
      return "is not an integer from -32768 to 32767";
    case 205:
      return "is beyond the range of 64-bit numbers";
    default:
      return kind == Kind::Integer ? "is not an integer" : "is not a number";
  }
}

constexpr int kLeastInteger = -32768;
constexpr int kLargestInteger = 32767;

}  // namespace

InputReading read_answers_file(int fd) {
  InputReading reading;
  AnswerReader reader(fd);
  const std::vector<InputName>& names = input_names();
  for (std::size_t i = 0; i < names.size(); ++i) {
    long double value = 0;
    int code = 0;
    if (names[i].kind == Kind::Integer) {
      const IntegerAnswer answer = reader.read_integer();
      value = answer.value;
      code = answer.code;
    } else {
      const RealAnswer answer = reader.read_real();
      value = answer.value;
      code = answer.code;
    }
    if (code != 0) {
      reading.error =
          answer_name(i) + " " + what_code_means(code, names[i].kind) +
          (code == 106 && names[i].kind == Kind::Real ? ", or the input ended before it" : "");
      return reading;
    }
    names[i].store(reading.inputs, value);
  }
  return reading;
}

bool is_answer_argument(std::string_view word) {
  const std::size_t equals = word.find('=');
  if (equals == std::string_view::npos || equals == 0) return false;
  for (const char c : word.substr(0, equals))
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

InputReading read_answer_arguments(const std::vector<std::string_view>& words) {
  InputReading reading;
  const std::vector<InputName>& names = input_names();
  std::vector<bool> given(names.size(), false);
  for (const std::string_view word : words) {
    const std::size_t equals = word.find('=');
    const std::string_view name = word.substr(0, equals);
    const std::string_view value = word.substr(equals + 1);
    std::size_t index = 0;
    while (index < names.size() && names[index].name != name) ++index;
    if (index == names.size()) {
      reading.error = "unknown answer \"" + std::string(name) + "\"";
      return reading;
    }
    if (given[index]) {
      reading.error = answer_name(index) + " is given twice";
      return reading;
    }
    given[index] = true;
    long double number = 0;
    int code = 0;
    if (names[index].kind == Kind::Integer) {
      const IntegerToken token = parse_integer_token(value);
      number = token.value;
      code = token.code;
      if (code == 0 && (token.value < kLeastInteger || token.value > kLargestInteger)) code = 201;
    } else {
      const RealToken token = parse_real_token(value);
      number = token.value;
      code = token.code;
    }
    if (code != 0) {
      reading.error = answer_name(index) + ": \"" + std::string(value) + "\" " +
                      what_code_means(code, names[index].kind);
      return reading;
    }
    names[index].store(reading.inputs, number);
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!given[i]) {
      reading.error = answer_name(i) + " is missing";
      return reading;
    }
  }
  return reading;
}

bool is_own_leg_argument(std::string_view word) {
  return is_answer_argument(word) &&
         override_input_named(word.substr(0, word.find('='))) != nullptr;
}

std::string read_own_leg_arguments(const std::vector<std::string_view>& words,
                                   CheckInputs& inputs) {
  for (const std::string_view word : words) {
    const std::size_t equals = word.find('=');
    const OverrideInput& input = *override_input_named(word.substr(0, equals));
    const std::string_view value = word.substr(equals + 1);
    std::optional<double>& slot = inputs.overrides.*input.value;
    const std::string named = std::string(input.name) + " (" + std::string(input.meaning) + ", " +
                              std::string(input.unit) + ")";
    if (slot) return named + " is given twice";
    const RealToken token = parse_real_token(value);
    if (token.code != 0)
      return named + ": \"" + std::string(value) + "\" " + what_code_means(token.code, Kind::Real);
    slot = static_cast<double>(token.value);
  }
  const std::optional<DesignFault> fault = design_fault(inputs.overrides, inputs.answers.parmat);
  return fault ? fault->message : std::string();
}

CALCSTATE set_up_record(const CheckInputs& inputs) {
  CALCSTATE s{};
  set_up_design(s, inputs.answers, inputs.overrides);
  return s;
}

}  // namespace vimtak::check
