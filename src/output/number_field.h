// Number fields: how a value becomes the characters of a field of fixed minimum width.
//
// Integer field (value, w): the decimal integer, right-aligned in at least w.
//
// Real field (value, w, d): the program's own rounding, not the exact binary value.
// At most 15 significant digits; the fraction is nudged up by r x 2.2204460493e-16
// and rounded by adding half a unit of the last decimal, so decimal ties that the
// 64-bit value holds a hair below them mostly round away from zero (0.285 -> 0.29),
// while others stay below (1.005 -> 1.00). A set sign bit always gives a minus sign
// (-0, -0.00). Magnitudes from 10^36 on take the scientific form " 1.00000000000000E+040".
// A field is padded on the left to w characters and never cut. All arithmetic is
// extended precision; formatting never raises a floating-point exception, whatever
// the 64-bit value.
#pragma once

#include <cstdint>

#include "core/line_buffer.h"
#include "core/real.h"

namespace vimtak {

void append_integer_field(LineBuffer& line, std::int32_t value, int width);
void append_real_field(LineBuffer& line, double value, int width, int decimals);

// The same fields, returning the line so that a layout reads piece after piece.
inline LineBuffer& integer_field(LineBuffer& line, std::int32_t value, int width) {
  append_integer_field(line, value, width);
  return line;
}
inline LineBuffer& real_field(LineBuffer& line, const Real& value, int width, int decimals) {
  append_real_field(line, value.value(), width, decimals);
  return line;
}

}  // namespace vimtak
