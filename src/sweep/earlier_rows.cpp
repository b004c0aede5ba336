#include "sweep/earlier_rows.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include "sweep/number_reading.h"

namespace vimtak::sweep {
namespace {

std::vector<std::string_view> cells_of(std::string_view row, char separator) {
  std::vector<std::string_view> cells;
  for (std::size_t at; (at = row.find(separator)) != std::string_view::npos;) {
    cells.push_back(row.substr(0, at));
    row.remove_prefix(at + 1);
  }
  cells.push_back(row);
  return cells;
}

// A result cell: empty where the ending leaves it so (0, as the result holds it), else
// the number as the row writer writes it.
std::optional<double> result_cell(std::string_view text) {
  if (text.empty()) return 0.0;
  return read_result_number(text);
}

// Checks one row against the grid; its result when it is whole and the design's own.
class RowCheck {
 public:
  RowCheck(const GridMark& mark, const ResultLayout& layout, const DesignGrid& grid)
      : mark_(mark), layout_(layout), grid_(grid) {}

  struct Taken {
    std::uint64_t position;
    DesignResult result;
  };

  std::optional<Taken> take(std::string_view row) const {
    const std::vector<std::string_view> cells = cells_of(row, layout_.separator());
    if (cells.size() != layout_.size()) return std::nullopt;
    const std::optional<std::uint64_t> number =
        design_number_of(row, layout_.separator(), grid_.size());
    if (!number) return std::nullopt;
    const std::optional<std::uint64_t> position = mark_.shard.position(*number - 1);
    if (!position) return std::nullopt;
    const InputTexts inputs = grid_.input_texts(*number - 1);
    for (int i = 0; i < kInputCount; ++i) {
      const std::optional<std::size_t> at = layout_.index_of(input_name(i));
      if (at && cells[*at] != inputs[static_cast<std::size_t>(i)]) return std::nullopt;
    }
    const std::optional<DesignEnding> ending = ending_named(cell(cells, "ending"));
    if (!ending) return std::nullopt;
    // What the summary needs of the row, each cell as the row writer writes it.
    const std::optional<std::uint64_t> code = read_whole_number(cell(cells, "code"));
    const std::optional<double> pymax = result_cell(cell(cells, "pymax"));
    const std::optional<double> gres = result_cell(cell(cells, "gres"));
    const std::optional<double> eta = result_cell(cell(cells, "eta"));
    // A run-time error code is an exit status.
    if (!code || *code > 255 || !pymax || !gres || !eta) return std::nullopt;
    DesignResult result;
    result.ending = *ending;
    result.code = static_cast<int>(*code);
    result.PYMAX = *pymax;
    result.GRES = *gres;
    result.ETA = *eta;
    return Taken{*position, result};
  }

 private:
  std::string_view cell(const std::vector<std::string_view>& cells, std::string_view name) const {
    const std::optional<std::size_t> at = layout_.index_of(name);
    return at ? cells[*at] : std::string_view();
  }

  const GridMark& mark_;
  const ResultLayout& layout_;
  const DesignGrid& grid_;
};

}  // namespace

EarlierReading read_earlier_rows(const std::string& path, const GridMark& mark,
                                 const ResultLayout& layout, const DesignGrid& grid,
                                 const KeptResult& on_kept) {
  EarlierReading reading;
  EarlierRows& rows = reading.rows;
  ResultLines lines(path);
  if (!lines.opened()) {
    reading.refusal = "cannot read " + path + ": " + std::strerror(errno);
    return reading;
  }
  // The first line and the header: both whole, or the file starts anew.
  if (!lines.next() || !lines.ended()) return reading;
  const std::optional<GridMark> written = read_first_line(lines.line());
  if (!written || *written != mark) {
    reading.refusal =
        path + " is not of this grid (" +
        (written ? describe(*written) +
                       (written->shard.whole() ? std::string() : " shard " + written->shard.text())
                 : std::string("its first line names no grid")) +
        ", against " + describe(mark) +
        (mark.shard.whole() ? std::string() : " shard " + mark.shard.text()) + ")";
    return reading;
  }
  if (!lines.next() || !lines.ended()) return reading;
  std::string header = layout.header();
  header.pop_back();
  if (lines.line() != header) {
    reading.refusal = path + " has other columns than this run writes";
    return reading;
  }
  rows.has_head = true;
  rows.kept_bytes = lines.end_offset();

  const RowCheck check(mark, layout, grid);
  std::optional<std::uint64_t> last;  // the position of the last row taken
  while (lines.next()) {
    const std::optional<RowCheck::Taken> taken =
        lines.ended() ? check.take(lines.line()) : std::nullopt;
    if (!taken || (last && taken->position <= *last)) {
      ++rows.left_out;
      if (taken && taken->position == *last) ++rows.repeated;
      continue;
    }
    last = taken->position;
    // Kept in the file only while the file is whole up to the row: after a line left
    // out (a damaged row, a design written twice) every row is written again.
    if (rows.later.empty() && rows.left_out == 0 && taken->position == rows.kept) {
      ++rows.kept;
      rows.kept_bytes = lines.end_offset();
      on_kept(taken->position, taken->result);
    } else {
      rows.later[taken->position] = KeptRow{lines.line() + '\n', taken->result};
    }
  }
  if (lines.failed()) reading.refusal = "cannot read " + path + ": " + std::strerror(errno);
  return reading;
}

}  // namespace vimtak::sweep
