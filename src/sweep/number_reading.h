// The sweep's readers of numbers, one for each kind of number it reads.
//
// `read_whole_number` reads the counts of the command line (-j, --max, --shard), the
// numbers of a result file's companion and the design numbers and codes of its rows.
// A whole number is one or more decimal digits and nothing else: no sign, no blank, no
// base prefix, no leading zero (but "0" itself), at most 18446744073709551615. The sweep
// writes its numbers so, and a file is read back only as it writes them: "007" is no
// design number, so that a row taken from an earlier file is the row the sweep writes.
//
// `read_result_number` reads a result cell as the rows hold it: the shortest text of a
// double (core/shortest_text.h), which reads back to exactly that double. The answers
// of a design file are read by the dialog's own conversion instead (sweep/grid_cell.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vimtak::sweep {

// The number written as `text`; nothing when the text is anything else.
std::optional<std::uint64_t> read_whole_number(std::string_view text);
std::optional<double> read_result_number(std::string_view text);

}  // namespace vimtak::sweep
