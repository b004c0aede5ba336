// The manual page's list of the result columns, in roff, from the column tables
// themselves (kResultColumns, the optional inputs, kExactColumns, kDropColumns), so
// that the manual names every column with its unit and meaning exactly as the program
// writes and describes it.
//
// The build writes it with the generator sweep_manual_columns into
// man/vimtak-sweep.1.in's @RESULT_COLUMNS@. Each column is a paragraph: its name in
// bold with its unit in brackets, then its meaning. The few characters beyond ASCII
// that the tables hold (², ³, ·) become roff's named glyphs; any other is refused, so
// that no page carries a byte that the formatter would misread.
#pragma once

#include <string>
#include <string_view>

#include "tool/outcome.h"

namespace vimtak::sweep {

// `text` for a roff text line or a macro's argument: every '-' a minus (as a name is
// typed), a backslash escaped, the glyphs above named.
tool::Result<std::string> roff_text(std::string_view text);

// The paragraphs of every column, with a lead-in before the optional groups.
tool::Result<std::string> manual_columns();

}  // namespace vimtak::sweep
