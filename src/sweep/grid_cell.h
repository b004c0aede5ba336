// One cell of a design file: a number, or a range start:stop:step of numbers.
//
// A number is written as the dialog takes a real answer: an optional sign, digits with
// an optional decimal point (at least one digit), an optional exponent. It stands for
// the number the dialog stores for that answer: the dialog's own conversion (digits
// gathered in extended precision, scaled, rounded to 64 bits), so a design gives
// exactly what `vimtak` gives on the same answers (1e-400 is 0, as there; a number
// beyond the 64-bit range, where the dialog stops with 205, is refused). A range stands
// for start, start + step, start + 2 x step, ... as far as stop, stop included when it
// falls on the grid. The grid is worked out exactly in decimal, and each value is then
// converted as the dialog converts its decimal text, the same number that writing it
// out as a number gives (0.1:0.3:0.1 yields 0.1, 0.2 and 0.3, and 0.3 is there). A
// step of zero, or one that leads away from stop, is an error; so is a range whose
// bounds need more than 15 significant digits in common.
// A cell of an integer column (landing case, material) holds only integers from -32768
// to 32767, as the dialog's integer answers do.
//
// Each value also has a text, the one the result file shows for it: a number as it was
// written ("600000" stays "600000", "1.50" stays "1.50"); a value of a range as its exact
// decimal, without an exponent and without trailing zeros ("15:16:0.5" gives "15",
// "15.5", "16").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tool/outcome.h"

namespace vimtak::sweep {

enum class CellKind { Real, Integer };

// The values of one cell, value(0) to value(count() - 1) in the order written.
class CellValues {
 public:
  CellValues() = default;
  static CellValues single(double value, std::string_view text);
  // The values (first + i x step) x 10^exponent, i from 0 to count - 1, where every
  // first + i x step is an integer of at most 53 bits and |exponent| <= 22.
  static CellValues range(std::int64_t first, std::int64_t step, std::uint64_t count, int exponent);

  std::uint64_t count() const { return count_; }
  double value(std::uint64_t i) const;
  std::string text(std::uint64_t i) const;

 private:
  double single_ = 0;
  std::string single_text_;
  std::int64_t first_ = 0, step_ = 0;
  int exponent_ = 0;
  bool is_range_ = false;
  std::uint64_t count_ = 1;
};

// `text` is the cell without its surrounding blanks. A cell that does not read is bad
// input; the message says what is wrong with it, in a sentence.
tool::Result<CellValues> read_cell(std::string_view text, CellKind kind);

}  // namespace vimtak::sweep
