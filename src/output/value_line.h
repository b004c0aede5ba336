// A line of result values, laid out as a list of pieces: a fixed text (often just a
// counted number of spaces) followed by one quantity of the record in its real field.
// The console summary and the report describe their value lines as such lists.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "core/calcstate.h"
#include "core/line_buffer.h"

namespace vimtak {

struct ValuePiece {
  std::string_view before;    // fixed text written before the field
  Real CALCSTATE::*quantity;  // the quantity shown
  int width;
  int decimals;
};

// A text of `count` spaces (at most 64).
constexpr std::string_view spaces(std::size_t count) {
  constexpr std::string_view kSpaces =
      "                                                                ";
  return kSpaces.substr(0, count);
}

LineBuffer value_line(const CALCSTATE& s, std::span<const ValuePiece> pieces);

}  // namespace vimtak
