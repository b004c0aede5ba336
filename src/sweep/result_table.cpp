/*
 * Turns a finished design into one line of text by way of tables: an entry names a column, says
 * which endings fill it and points to the function that appends its cell. ResultLayout gathers
 * pointers to the base columns and then the further groups, and header() and row() walk that one
 * list, so names and cells stay aligned. Whether a cell is filled is decided in has_value() before
 * the column's function runs, so the append functions of this file need no check of the ending.
 * The last two functions turn endings into their names and back.
 */
#include "sweep/result_table.h"

#include "output/result_names.h"

namespace vimtak::sweep {
namespace {

void append_design(std::string& row, const DesignRow& d) {
  row += std::to_string(d.number);
}

// A column holds a plain function pointer, which cannot carry an index, so the index is a template
// argument and each one gives a function of its own. append_real does the same with a member
// pointer.
template <int Answer>
void append_input(std::string& row, const DesignRow& d) {
  row += d.inputs[Answer];
}

void append_ending(std::string& row, const DesignRow& d) {
  row += ending_name(d.result.ending);
}

void append_code(std::string& row, const DesignRow& d) {
  row += std::to_string(d.result.code);
}

void append_ks(std::string& row, const DesignRow& d) {
  row += std::to_string(d.result.KS);
}

template <double DesignResult::*Quantity>
void append_real(std::string& row, const DesignRow& d) {
  row += shortest_text(d.result.*Quantity);
}

constexpr auto kAlways = FilledIn::Always;
constexpr auto kSearch = FilledIn::AfterSearch;
constexpr auto kBalance = FilledIn::AfterBalance;

// The column of an answer, named and described as every tool names it (kAnswerNames).
template <int Answer>
constexpr ResultColumn answer_column() {
  const AnswerName& answer = kAnswerNames[Answer];
  return {answer.name, answer.meaning, answer.unit, kAlways, append_input<Answer>};
}
// The answer columns are listed by hand in kBaseColumns; a change in the number of answers stops
// the build here until that list follows.
static_assert(kAnswerNames.size() == 9, "a column for each answer below");

// The column of a result, named and described as every tool names it (kResultNames).
constexpr ResultColumn result_column(const ResultName& result, FilledIn filled_in,
                                     void (*append)(std::string&, const DesignRow&)) {
  return {result.name, result.meaning, result.unit, filled_in, append};
}

template <double DesignResult::*Quantity>
constexpr ResultColumn real_column(const ResultName& result, FilledIn filled_in) {
  return result_column(result, filled_in, append_real<Quantity>);
}

// The order of the entries is the order of the cells in the file.
const ResultColumn kBaseColumns[] = {
    {"design", "number of the design in the grid, from 1, in file order", "", kAlways,
     append_design},
    answer_column<0>(),
    answer_column<1>(),
    answer_column<2>(),
    answer_column<3>(),
    answer_column<4>(),
    answer_column<5>(),
    answer_column<6>(),
    answer_column<7>(),
    answer_column<8>(),
    {"ending", "converged, not-converged, fold-over or error", "", kAlways, append_ending},
    {"code", "run-time error code of an error, else 0", "", kAlways, append_code},
    result_column(result_named("ks"), kSearch, append_ks),
    {"pymax", "design wheel load of one leg (fold-over: the load that folded the spring)", "kg",
     kSearch, append_real<&DesignResult::PYMAX>},
    real_column<&DesignResult::VY>(result_named("vy"), kSearch),
    real_column<&DesignResult::WPOS>(result_named("wpos"), kBalance),
    real_column<&DesignResult::WST>(result_named("wst"), kBalance),
    real_column<&DesignResult::ARESS>(result_named("aress"), kBalance),
    real_column<&DesignResult::APNEV>(result_named("apnev"), kBalance),
    real_column<&DesignResult::NY>(result_named("ny"), kBalance),
    real_column<&DesignResult::DELY>(result_named("dely"), kBalance),
    real_column<&DesignResult::DELX>(result_named("delx"), kBalance),
    real_column<&DesignResult::DELYR>(result_named("delyr"), kBalance),
    real_column<&DesignResult::DELXR>(result_named("delxr"), kBalance),
    real_column<&DesignResult::DPP>(result_named("dpp"), kBalance),
    real_column<&DesignResult::GRES>(result_named("gres"), kBalance),
    real_column<&DesignResult::SMAXMAX>(result_named("smaxmax"), kBalance),
    real_column<&DesignResult::ETA>(result_named("eta"), kBalance),
};

// Input counts through the answers and the optional inputs together: less kAnswerCount it is the
// place in kOverrideInputs, while append_input takes it as it stands, because a design's texts
// hold both in one sequence.
template <int Input>
constexpr ResultColumn optional_input_column() {
  const OverrideInput& input = kOverrideInputs[Input - kAnswerCount];
  return {input.name, input.meaning, input.unit, kAlways, append_input<Input>};
}

// The optional inputs in the order of kOverrideInputs.
const ResultColumn kOptionalInputColumns[] = {
    optional_input_column<9>(),  optional_input_column<10>(), optional_input_column<11>(),
    optional_input_column<12>(), optional_input_column<13>(), optional_input_column<14>(),
    optional_input_column<15>(), optional_input_column<16>(), optional_input_column<17>(),
};
static_assert(std::size(kOptionalInputColumns) == kOverrideInputs.size());

// A fold-over fills the Always and AfterSearch columns, an error the Always ones alone.
// AfterBalance leaves the switch for the test at the end, which accepts just the two endings named
// there.
bool has_value(FilledIn filled_in, DesignEnding ending) {
  switch (filled_in) {
    case FilledIn::Always:
      return true;
    case FilledIn::AfterSearch:
      return ending != DesignEnding::Error;
    case FilledIn::AfterBalance:
      break;
  }
  return ending == DesignEnding::Converged || ending == DesignEnding::NotConverged;
}

}  // namespace

const std::span<const ResultColumn> kResultColumns = kBaseColumns;

// An index counts from 0 within the optional inputs, so 0 selects the column made with Input 9.
// The spans point into the static table and stay valid after the vector is gone; the indices must
// lie within that table.
std::vector<std::span<const ResultColumn>> optional_input_columns(const std::vector<int>& inputs) {
  std::vector<std::span<const ResultColumn>> groups;
  groups.reserve(inputs.size());
  for (const int input : inputs)
    groups.emplace_back(&kOptionalInputColumns[static_cast<std::size_t>(input)], 1);
  return groups;
}

// Keeps pointers, not copies: the tables behind the groups must outlive the layout, though the
// vector `more` need not.
ResultLayout::ResultLayout(char separator, const std::vector<std::span<const ResultColumn>>& more)
    : separator_(separator) {
  for (const ResultColumn& column : kResultColumns) columns_.push_back(&column);
  for (const std::span<const ResultColumn> group : more)
    for (const ResultColumn& column : group) columns_.push_back(&column);
}

std::optional<std::size_t> ResultLayout::index_of(std::string_view name) const {
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i]->name == name) return i;
  return std::nullopt;
}

std::string ResultLayout::header() const {
  std::string text;
  for (const ResultColumn* column : columns_) {
    // Testing for empty text is enough here because the first name, design, is not empty.
    if (!text.empty()) text += separator_;
    text += column->name;
  }
  return text + '\n';
}

std::string ResultLayout::row(const DesignRow& design) const {
  std::string text;
  // Cells can be empty, so the flag, not the text so far, tells whether a separator is due.
  bool first = true;
  for (const ResultColumn* column : columns_) {
    if (!first) text += separator_;
    first = false;
    // A cell without a value still keeps its separator, so every row has as many cells as the
    // header. With ',' and the base columns alone, an error with code 5 ends in "error,5" and 16
    // commas, for the columns from ks to eta.
    if (has_value(column->filled_in, design.result.ending)) column->append(text, design);
  }
  return text + '\n';
}

std::string_view ending_name(DesignEnding ending) {
  switch (ending) {
    case DesignEnding::Converged:
      return "converged";
    case DesignEnding::NotConverged:
      return "not-converged";
    case DesignEnding::FoldOver:
      return "fold-over";
    case DesignEnding::Error:
      // Error shares the return below with any value outside the four endings.
      break;
  }
  return "error";
}

// Compares with ending_name() itself, so the two directions cannot disagree on a spelling. The
// match is exact: "Error" finds nothing. An ending missing from this list would be written but not
// read back.
std::optional<DesignEnding> ending_named(std::string_view name) {
  for (DesignEnding ending : {DesignEnding::Converged, DesignEnding::NotConverged,
                              DesignEnding::FoldOver, DesignEnding::Error})
    if (ending_name(ending) == name) return ending;
  return std::nullopt;
}

}  // namespace vimtak::sweep
