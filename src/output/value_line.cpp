/*
 * Appends each piece's text and then its field to one buffer, so a field's position depends on
 * everything printed before it.
 */
#include "output/value_line.h"

#include "output/number_field.h"

namespace vimtak {

LineBuffer value_line(const CALCSTATE& s, std::span<const ValuePiece> pieces) {
  LineBuffer line;
  for (const ValuePiece& piece : pieces) {
    line << piece.before;
    real_field(line, s.*piece.quantity, piece.width, piece.decimals);
  }
  return line;
}

}  // namespace vimtak
