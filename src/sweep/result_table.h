// The result file's rows: one row per design, UTF-8 text with LF line ends, the cells
// separated as the design file separates its cells (',' or ';').
//
// The columns are a table (kResultColumns): each has its name, its meaning, its unit
// and the endings that give it a value, and appends its cell to a row. The first is
// `design`, the design's 1-based number in the grid; then the nine answers as they were
// written; then the ending (converged, not-converged, fold-over or error), the run-time
// error code, the last trial, and the results in the units of the report. Every result
// is written as the shortest text that reads back to the same double, with a decimal
// point (never a comma), whatever the separator. A cell that the ending leaves without a value
// is empty: after a fold-over all but ks, pymax and vy; after an error all from ks on.
//
// A layout is the base table followed by any further groups of columns in the same
// form, so that a column is added by adding a row to a table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/shortest_text.h"
#include "sweep/design_grid.h"
#include "sweep/design_run.h"

namespace vimtak::sweep {

// What one row is made of.
struct DesignRow {
  std::uint64_t number = 0;  // the design's 1-based number in the grid
  const InputTexts& inputs;
  const DesignResult& result;
};

// Which endings give a column its value.
enum class FilledIn : std::uint8_t {
  Always,        // every ending, an error too
  AfterSearch,   // converged, not converged and fold-over
  AfterBalance,  // converged and not converged
};

struct ResultColumn {
  std::string_view name;
  std::string_view meaning;
  std::string_view unit;  // empty: a pure number, a name or a code
  FilledIn filled_in;
  void (*append)(std::string& row, const DesignRow& design);
};

// The cell of a quantity of one of the design's summaries (`Summary`: the exact check's,
// the drop's), written when the summary's flag `Given` says that the value was found,
// and empty otherwise.
template <auto Summary, auto Quantity, auto Given>
void append_found(std::string& row, const DesignRow& design) {
  const auto& summary = design.result.*Summary;
  if (summary.*Given) row += shortest_text(summary.*Quantity);
}

// The columns of every result file, in file order.
extern const std::span<const ResultColumn> kResultColumns;

// The columns of the optional inputs `inputs` (indices into kOverrideInputs), each as
// written in the design file, to follow the base columns; one group each.
std::vector<std::span<const ResultColumn>> optional_input_columns(const std::vector<int>& inputs);

class ResultLayout {
 public:
  // The base columns, then each further group in the order given.
  explicit ResultLayout(char separator,
                        const std::vector<std::span<const ResultColumn>>& more = {});

  char separator() const { return separator_; }
  std::size_t size() const { return columns_.size(); }
  const ResultColumn& column(std::size_t i) const { return *columns_[i]; }
  std::optional<std::size_t> index_of(std::string_view name) const;

  std::string header() const;
  std::string row(const DesignRow& design) const;

 private:
  char separator_;
  std::vector<const ResultColumn*> columns_;
};

// The shortest decimal text that reads back to exactly `value` (core/shortest_text.h).
using vimtak::shortest_text;

std::string_view ending_name(DesignEnding ending);
// The ending named `name`; nothing for any other text.
std::optional<DesignEnding> ending_named(std::string_view name);

}  // namespace vimtak::sweep
