// What vimtak-size writes: the table on standard output, the JSON document, the
// dialog's answers for vimtak.
//
// The table names the stock, the requirements, the lightest design that holds with
// what vimtak gives for it (rounded as the report rounds), the requirement that binds
// and the heavier designs met on the way that hold with another binding requirement;
// when nothing holds, the design that came closest and what it misses. The JSON holds
// every number as the shortest text that reads back to the same double: vimtak's own
// figures bit for bit.
#pragma once

#include <string>

#include "size/lightest_design.h"

namespace vimtak::size {

// The texts of the aircraft's answers as given on the command line, for the answers
// file (a text stays as written: "600" stays "600").
struct AnswerTexts {
  std::string prpos, gs, skr, po, parmat;
};

struct SizingReport {
  const SizingProblem& problem;
  const SizingAnswer& answer;
  bool exhaustive = false;
};

std::string size_table(const SizingReport& report);
std::string size_json(const SizingReport& report);
// The nine answers of the dialog for the best design, one a line, for `vimtak < FILE`.
std::string dialog_answers(const SizingProblem& problem, const AnswerTexts& texts,
                           const GridDesign& design);

}  // namespace vimtak::size
