#include "sweep/result_table.h"

namespace vimtak::sweep {
namespace {

void append_design(std::string& row, const DesignRow& d) {
  row += std::to_string(d.number);
}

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
static_assert(kAnswerNames.size() == 9, "a column for each answer below");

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
    {"ks", "last trial of the search (151: no load accepted)", "", kSearch, append_ks},
    {"pymax", "design wheel load of one leg (fold-over: the load that folded the spring)", "kg",
     kSearch, append_real<&DesignResult::PYMAX>},
    {"vy", "vertical landing speed", "m/s", kSearch, append_real<&DesignResult::VY>},
    {"wpos", "normative landing energy", "N·m", kBalance, append_real<&DesignResult::WPOS>},
    {"wst", "energy absorbed by the two main legs", "N·m", kBalance,
     append_real<&DesignResult::WST>},
    {"aress", "energy absorbed by the spring of one leg", "N·m", kBalance,
     append_real<&DesignResult::ARESS>},
    {"apnev", "energy absorbed by the tyre of one leg", "N·m", kBalance,
     append_real<&DesignResult::APNEV>},
    {"ny", "load factor", "", kBalance, append_real<&DesignResult::NY>},
    {"dely", "vertical displacement of the wheel axle", "mm", kBalance,
     append_real<&DesignResult::DELY>},
    {"delx", "horizontal displacement of the wheel axle", "mm", kBalance,
     append_real<&DesignResult::DELX>},
    {"delyr", "vertical displacement of the spring's wheel end", "mm", kBalance,
     append_real<&DesignResult::DELYR>},
    {"delxr", "horizontal displacement of the spring's wheel end", "mm", kBalance,
     append_real<&DesignResult::DELXR>},
    {"dpp", "tyre deflection", "mm", kBalance, append_real<&DesignResult::DPP>},
    {"gres", "mass of the spring (0 when not converged)", "kg", kBalance,
     append_real<&DesignResult::GRES>},
    {"smaxmax", "largest normal stress in the spring", "kg/mm²", kBalance,
     append_real<&DesignResult::SMAXMAX>},
    {"eta", "strength margin (0 in the maximum-work case and when not converged)", "", kBalance,
     append_real<&DesignResult::ETA>},
};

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

std::vector<std::span<const ResultColumn>> optional_input_columns(const std::vector<int>& inputs) {
  std::vector<std::span<const ResultColumn>> groups;
  groups.reserve(inputs.size());
  for (const int input : inputs)
    groups.emplace_back(&kOptionalInputColumns[static_cast<std::size_t>(input)], 1);
  return groups;
}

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
    if (!text.empty()) text += separator_;
    text += column->name;
  }
  return text + '\n';
}

std::string ResultLayout::row(const DesignRow& design) const {
  std::string text;
  bool first = true;
  for (const ResultColumn* column : columns_) {
    if (!first) text += separator_;
    first = false;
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
      break;
  }
  return "error";
}

std::optional<DesignEnding> ending_named(std::string_view name) {
  for (DesignEnding ending : {DesignEnding::Converged, DesignEnding::NotConverged,
                              DesignEnding::FoldOver, DesignEnding::Error})
    if (ending_name(ending) == name) return ending;
  return std::nullopt;
}

}  // namespace vimtak::sweep
