// A design file: many sets of the nine answers of the dialog, as CSV.
//
// The first non-blank line is the header; it names each of the nine answer columns
// prpos, gs, skr, po, parmat, deln, delk, bn, bk exactly once, in any order (letter
// case is ignored). Every further non-blank line is a row with one cell per column.
// The cells are separated by commas, or by semicolons when the header has a semicolon
// (as spreadsheets write CSV in locales with a decimal comma). A cell may be quoted
// ("600", a doubled "" standing for a quote inside); blanks around a cell and inside
// its quotes are ignored, lines may end in LF or CR LF, and a UTF-8 byte-order mark
// before the header is skipped. Each cell is a number or a range (sweep/grid_cell.h) in
// the units the dialog asks for: kg, m2, kg/cm2, mm, always with a decimal point: a
// decimal comma is refused rather than guessed at.
//
// The header may also name any of the optional columns xn, yn, xk, yk, xkol, ykol, e,
// sb, gam: the designer's own leg and spring material (input/design_overrides.h), in
// mm, kg/mm² and g/cm³. A column that is absent keeps the program's value. A design of
// the grid whose leg or material the model cannot take is a fault of its row, at the
// column of the input at fault.
//
// A row stands for the cartesian product of its cells. The designs are numbered from 0
// in the order of the rows; within a row the rightmost column of the file varies
// fastest, like nested loops written from left to right.
//
// Reading either gives the whole grid or the first fault, with its line (1-based,
// counting every line of the file) and its column (1-based position in the row; none
// named when the fault concerns the whole line). Nothing is expanded up front: a design is
// computed from its number when asked for, so a grid of a million designs costs only
// its rows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/answer_names.h"
#include "input/design_overrides.h"
#include "input/readdata.h"
#include "sweep/grid_cell.h"
#include "tool/outcome.h"

namespace vimtak::sweep {

// The answer columns, named as every tool names the answers (kAnswerNames), in the
// order the dialog asks for them.
inline constexpr int kAnswerCount = static_cast<int>(kAnswerNames.size());

inline constexpr std::uint64_t kDefaultDesignLimit = 1'000'000;

// The inputs of a design: the nine answers in the order of kAnswerNames, then the
// optional inputs in the order of kOverrideInputs.
inline constexpr int kInputCount = kAnswerCount + static_cast<int>(kOverrideInputs.size());

// The name of input `input` (0 to kInputCount - 1).
std::string_view input_name(int input);

// The text of each input of one design, in the order above; empty for an optional
// input that the design file does not give.
using InputTexts = std::array<std::string, kInputCount>;

class DesignGrid {
 public:
  std::uint64_t size() const { return size_; }
  // The answers of design `index` (< size()).
  DesignAnswers design(std::uint64_t index) const;
  // The optional inputs of design `index` that the file gives.
  DesignOverrides overrides(std::uint64_t index) const;
  // The optional inputs the file has columns for, as indices into kOverrideInputs in
  // that table's order.
  std::vector<int> optional_inputs() const;
  // The answers of design `index` as texts: each as written, a range's value as its
  // exact decimal (sweep/grid_cell.h).
  InputTexts input_texts(std::uint64_t index) const;
  // ',' or ';', as the design file separates its cells.
  char separator() const { return separator_; }
  // The file line of the row that design `index` comes from.
  int line_of(std::uint64_t index) const;

 private:
  friend struct GridBuilder;

  struct Row {
    int line = 0;
    std::uint64_t first_design = 0;
    std::vector<CellValues> cells;  // in the order of the file's columns
  };
  const Row& row_of(std::uint64_t index) const;
  // Calls take(answer, cell, value number) for every column of design `index`.
  template <typename Take>
  void for_each_answer(std::uint64_t index, Take take) const;

  std::vector<int>
      answer_of_column_;  // the input (kAnswerNames, then kOverrideInputs) of each column
  std::vector<Row> rows_;
  std::uint64_t size_ = 0;
  char separator_ = ',';
};

// Reads a whole design file, `text`, called `file_name` in a message. A grid of more than
// `max_designs` designs is a fault of the row that passes the limit. The first fault of
// the file is bad input whose message names the file, the line and the column:
// "designs.csv, line 3, column 5 (parmat): ...".
tool::Result<DesignGrid> read_design_grid(std::string_view text, std::string_view file_name,
                                          std::uint64_t max_designs = kDefaultDesignLimit);

}  // namespace vimtak::sweep
