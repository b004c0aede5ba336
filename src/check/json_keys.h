// The keys of vimtak-check's JSON document, each with its unit and meaning: the one
// table that scripts reading the document can rely on, from which README's key table
// is written (json_key_table) and against which the tests hold every document.
//
// The document is one object whose members are objects of a kind (JsonGroup): the
// inputs, the method's column, a balance, the exact beam, the screen, CalculiX's
// answer. The method's column, a solved balance and the exact beam hold the
// quantities of a column (JsonGroup::Column) and the twelve points (JsonGroup::Point)
// besides their own keys; `difference_percent` holds quantities of a column (its
// group has no rows of its own), each the difference in per cent. The design's keys are the nine
// answers (input/answer_names.h) and the leg's and material's inputs (input/design_overrides.h),
// under their names, units and meanings there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vimtak::check {

enum class JsonGroup {
  Document,    // the document itself
  Design,      // "design"
  Method,      // "method"
  Column,      // the quantities of a column, at one load
  Point,       // one of "points"
  Balance,     // "method_balanced", "exact_balanced", the screen's "design" and "reserve"
  Exact,       // "exact"
  Difference,  // "difference_percent": keys of a column, no rows of its own
  Screen,      // "screen"
  Calculix,    // "calculix", with --ccx
};

struct JsonKey {
  JsonGroup group;
  std::string key;
  std::string unit;  // empty for a count, a ratio, a text or a truth value
  std::string meaning;
};

// Every key, group after group in the order above, each group's keys in the order of
// the document.
const std::vector<JsonKey>& json_keys();

// The group's name as README's table shows it ("a column", "method").
std::string_view group_name(JsonGroup group);

// README's key table: a header and one Markdown row a key, "—" for no unit.
std::string json_key_table();

}  // namespace vimtak::check
