// The rows of an earlier run of the same grid, for --resume: what of them can be kept.
//
// The file is read as its run wrote it: the header, the rows in design order, and its
// companion naming the grid (sweep/result_file.h); or, from version 1.1.0, the grid's
// first line, the header, the rows and possibly the line of a run cut short. The rows
// that form an unbroken run of the shard's designs from its first are kept in the file
// as they stand (the file is cut after them; a file of version 1.1.0 loses its first
// line); rows after the first missing design (a run cut short by Ctrl-C keeps the rows
// that finished ahead of a design it had not finished) are taken into memory and written
// again in their place. A row is taken only when it is whole: ended by a line feed, with
// a cell for every column, the number of a design of the shard later than the row before
// it, and that design's answers as the design file gives them. Anything else (a last
// line cut off by a kill or a full disk, version 1.1.0's line of a run cut short, a row
// of a design written already) is left out, and its design computed again unless
// another row holds it. The file is kept as it stands only up to the first line left
// out: every whole row after it is written again, so that no damaged line and no second
// row of a design stays in the file.
//
// A file without one whole line holds nothing to keep and needs no companion. A file
// that cannot be read, that names no grid (sweep/result_file.h) or another grid or
// shard, or whose header is not this run's, is refused: a BadInput outcome with the
// message.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sweep/design_grid.h"
#include "sweep/design_run.h"
#include "sweep/result_file.h"
#include "sweep/result_table.h"
#include "tool/outcome.h"

namespace vimtak::sweep {

struct KeptRow {
  std::string text;     // with its line feed
  DesignResult result;  // as far as the summary needs it: ending, code, PYMAX, GRES, ETA
};

struct EarlierRows {
  bool has_head = false;                   // the header is there, and kept
  std::uint64_t kept = 0;                  // the shard's positions 0 to kept - 1 are in the file
  std::uint64_t kept_from = 0;             // where the kept bytes start: after 1.1.0's first line
  std::uint64_t kept_bytes = 0;            // the length of the file up to the end of those rows
  TableSum kept_sum;                       // of the bytes kept, from kept_from to kept_bytes
  std::map<std::uint64_t, KeptRow> later;  // rows after a gap, by position in the shard
  std::uint64_t left_out = 0;              // lines not taken (a damaged row, a cut-short line)
  std::uint64_t repeated = 0;              // of them, rows of the design of the row before

  std::uint64_t taken() const { return kept + later.size(); }
};

// Called for every row kept in the file, in order: its position in the shard, its result.
using KeptResult = std::function<void(std::uint64_t position, const DesignResult& result)>;

// Reads the result file or partial file at `path`, written for `mark` (grid and shard)
// with `layout`'s columns.
tool::Result<EarlierRows> read_earlier_rows(const std::string& path, const GridMark& mark,
                                            const ResultLayout& layout, const DesignGrid& grid,
                                            const KeptResult& on_kept);

}  // namespace vimtak::sweep
