// The nine answers of the dialog, named once for every tool.
//
// The tools take the answers as NAME=VALUE (vimtak-check, vimtak-drop, vimtak-size),
// as columns of a design file and of a result file (vimtak-sweep), as JSON keys and as
// the rows of a report (vimtak-plot). Each of them reads its names, kinds, units and
// meanings from this table, in the dialog's order, so that an answer cannot be called
// one thing in one tool and another in the next. The own leg and material beside them
// are named in input/design_overrides.h (kOverrideInputs).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/landing_case.h"
#include "input/readdata.h"

namespace vimtak {

enum class AnswerKind { Integer, Real };

struct AnswerName {
  std::string_view name;  // as arguments, columns and keys name it: "gs"
  AnswerKind kind;
  std::string_view unit;                 // "kg"; empty for a code
  std::string_view meaning;              // as a column table describes it: "weight of the aircraft"
  std::string_view phrase;               // as a message names it: "the aircraft weight"
  std::int16_t DesignAnswers::*integer;  // the answer, when an integer
  double DesignAnswers::*real;           // the answer, when a real number
};

inline constexpr std::array<AnswerName, 9> kAnswerNames{{
    {"prpos", AnswerKind::Integer, "", "landing case: 1 operational, any other maximum work",
     "the landing case", &DesignAnswers::prpos, nullptr},
    {"gs", AnswerKind::Real, "kg", "weight of the aircraft", "the aircraft weight", nullptr,
     &DesignAnswers::gs},
    {"skr", AnswerKind::Real, "m²", "wing area", "the wing area", nullptr, &DesignAnswers::skr},
    {"po", AnswerKind::Real, "kg/cm²", "tyre pressure", "the tyre pressure", nullptr,
     &DesignAnswers::po},
    {"parmat", AnswerKind::Integer, "", "spring material (number of the dialog's table)",
     "the spring material", &DesignAnswers::parmat, nullptr},
    {"deln", AnswerKind::Real, "mm", "spring thickness at the root", "the root thickness", nullptr,
     &DesignAnswers::deln},
    {"delk", AnswerKind::Real, "mm", "spring thickness at the wheel end", "the wheel-end thickness",
     nullptr, &DesignAnswers::delk},
    {"bn", AnswerKind::Real, "mm", "spring width at the root", "the root width", nullptr,
     &DesignAnswers::bn},
    {"bk", AnswerKind::Real, "mm", "spring width at the wheel end", "the wheel-end width", nullptr,
     &DesignAnswers::bk},
}};

// The answer called `name`, or nullptr.
const AnswerName* answer_named(std::string_view name);

// Stores `value`, as the dialog's reader gives it, into the answer: an integer answer
// as its 16-bit integer, a real one rounded once to double.
void store_answer(DesignAnswers& answers, const AnswerName& answer, long double value);

// The answer's value (an integer answer exactly).
double answer_value(const DesignAnswers& answers, const AnswerName& answer);

}  // namespace vimtak
