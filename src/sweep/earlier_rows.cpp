#include "sweep/earlier_rows.h"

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

// "DESCRIPTION[ shard K/N]" of a mark, for the refusal.
std::string marked_as(const GridMark& mark) {
  return describe(mark) + (mark.shard.whole() ? std::string() : " shard " + mark.shard.text());
}

}  // namespace

tool::Result<EarlierRows> read_earlier_rows(const std::string& path, const GridMark& mark,
                                            const ResultLayout& layout, const DesignGrid& grid,
                                            const KeptResult& on_kept) {
  tool::Result<ResultLines> read = ResultLines::read(path);
  // A file that cannot be read is refused as one that cannot be understood.
  if (!read) return tool::Outcome::bad_input(read.outcome().message());
  ResultLines& lines = *read;
  EarlierRows rows;
  // The header, or version 1.1.0's first line: whole, or the file starts anew.
  if (!lines.next() || !lines.ended()) return rows;
  const tool::Result<FileGrid> written = grid_of_file(path, lines.bytes(), TableCheck::Unchecked);
  if (!written) return tool::Outcome::bad_input(written.outcome().message());
  if (written->mark != mark)
    return tool::Outcome::bad_input(path + " is not of this grid (" + marked_as(written->mark) +
                                    ", against " + marked_as(mark) + ")");
  if (written->in_first_line) {
    rows.kept_from = lines.end_offset();
    if (!lines.next() || !lines.ended()) return rows;
  }
  std::string header = layout.header();
  header.pop_back();
  if (lines.line() != header)
    return tool::Outcome::bad_input(path + " has other columns than this run writes");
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
      rows.later[taken->position] = KeptRow{std::string(lines.line()) + '\n', taken->result};
    }
  }
  rows.kept_sum.add(
      std::string_view(lines.bytes()).substr(rows.kept_from, rows.kept_bytes - rows.kept_from));
  return rows;
}

}  // namespace vimtak::sweep
