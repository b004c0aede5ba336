/*
 * Turns the text of a CSV design file into a grid whose designs are worked out from their numbers
 * on demand. read_design_grid cuts the text into lines, hands the first non-blank one to
 * GridBuilder::read_header and later ones to add_row, and stops at the first fault. The header has
 * to come first, because add_row relies on the separator and the column order it settles. Each row
 * stores its cells and the number of its first design; design, overrides and input_texts find the
 * row from that number and split the rest into one value index per cell. Answers and optional
 * inputs share one numbering, answers first.
 */
#include "sweep/design_grid.h"

#include <algorithm>
#include <cctype>

namespace vimtak::sweep {
namespace {

// A fault of the file, where it is.
struct GridError {
  int line = 0;
  int column = 0;           // 0: the line as a whole
  std::string column_name;  // the header's name of the column, when there is one
  std::string message;
};

// The fault as a message naming the file, the line and the column.
std::string describe(const GridError& error, std::string_view file_name) {
  std::string text = std::string(file_name) + ", line " + std::to_string(error.line);
  if (error.column > 0) {
    text += ", column " + std::to_string(error.column);
    if (!error.column_name.empty()) text += " (" + error.column_name + ")";
  }
  return text + ": " + error.message;
}

// The text is a view into the file's text, so a Line must not outlive it.
struct Line {
  int number = 0;
  std::string_view text;
};

std::vector<Line> lines_of(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::vector<Line> lines;
  int number = 1;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back({number++, line});
    // When the last line has no line feed, end + 1 lies beyond the text, and remove_prefix may not
    // go past the end.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The cells of one line, or the first cell whose quotes are wrong.
struct LineCells {
  std::vector<std::string> cells;  // without their quotes and surrounding blanks
  int bad_column = 0;              // > 0: this cell's quotes are wrong, as `fault` says
  std::string fault;
};

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// Reads one quoted cell that starts at line[at] == '"'; advances `at` past the closing
// quote.
std::optional<std::string> quoted_cell(std::string_view line, std::size_t& at) {
  std::string cell;
  for (++at; at < line.size(); ++at) {
    if (line[at] != '"') {
      cell += line[at];
    } else if (at + 1 < line.size() && line[at + 1] == '"') {
      // A doubled quote stands for one quote, so "a""b" reads as a"b; the extra step keeps the
      // second quote from closing the cell.
      cell += '"';
      ++at;
    } else {
      ++at;
      return cell;
    }
  }
  // The line ran out inside the quotes: lines are cut before cells are read, so a quoted cell
  // cannot span two lines.
  return std::nullopt;
}

// Splits one line into cells. Since the end is tested before the separator is skipped, a separator
// at the end of the line opens one more, empty cell: "1,2," has three cells. On a fault no cells
// are returned, so callers check bad_column first.
LineCells cells_of(std::string_view line, char separator) {
  LineCells result;
  std::size_t at = 0;
  for (;;) {
    const int column = static_cast<int>(result.cells.size()) + 1;
    while (at < line.size() && is_blank(line[at])) ++at;
    std::string cell;
    if (at < line.size() && line[at] == '"') {
      std::optional<std::string> quoted = quoted_cell(line, at);
      if (!quoted) return {{}, column, "the quoted cell has no closing quote on its line"};
      cell = std::string(trimmed(*quoted));
      while (at < line.size() && is_blank(line[at])) ++at;
      // Only blanks may stand between a closing quote and the next separator; "6"0 is a fault
      // rather than 60.
      if (at < line.size() && line[at] != separator)
        return {{}, column, "the cell goes on after its closing quote"};
    } else {
      // A quote further inside an unquoted cell is ordinary text and does not hide a separator.
      const std::size_t end = std::min(line.find(separator, at), line.size());
      cell = std::string(trimmed(line.substr(at, end - at)));
      at = end;
    }
    result.cells.push_back(std::move(cell));
    if (at == line.size()) return result;
    ++at;  // past the separator
  }
}

// ';' when the header separates its names by semicolons (outside quotes), else ','.
char separator_of(std::string_view header) {
  bool quoted = false;
  for (char c : header) {
    // A doubled quote flips the state twice and so leaves it as it was.
    if (c == '"') quoted = !quoted;
    if (c == ';' && !quoted) return ';';
  }
  return ',';
}

std::string quoted_text(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Gives the input's number in the shared numbering, or nothing for an unknown name. Only the
// file's name is lowered, so a table name matches only if it is written in lower case.
std::optional<int> input_of_column(std::string_view name) {
  std::string lower(name);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char may hold for bytes above 127.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (int input = 0; input < kInputCount; ++input)
    if (input_name(input) == lower) return input;
  return std::nullopt;
}

bool is_optional(int input) {
  return input >= kAnswerCount;
}

// Only for inputs from kAnswerCount up; a smaller number would give an index outside the table.
const OverrideInput& optional_input(int input) {
  return kOverrideInputs[static_cast<std::size_t>(input - kAnswerCount)];
}

// Only for inputs below kAnswerCount, so callers test is_optional or the range first.
const AnswerName& answer_of(int answer) {
  return kAnswerNames[static_cast<std::size_t>(answer)];
}

// The kind of an input's cells: the own leg's and material's inputs are real numbers.
CellKind kind_of(int input) {
  if (is_optional(input)) return CellKind::Real;
  return answer_of(input).kind == AnswerKind::Integer ? CellKind::Integer : CellKind::Real;
}

std::string column_list() {
  std::string list;
  for (const AnswerName& answer : kAnswerNames)
    list += (list.empty() ? "" : ",") + std::string(answer.name);
  return list;
}

std::string optional_column_list() {
  std::string list;
  for (const OverrideInput& input : kOverrideInputs)
    list += (list.empty() ? "" : ",") + std::string(input.name);
  return list;
}

}  // namespace

// Fills a grid line by line; each step returns the first fault it finds.
struct GridBuilder {
  // Complete only when every step has returned no fault; read_design_grid moves it out at the end.
  DesignGrid grid;

  // Settles the separator and the input behind each column. Names are compared as input numbers,
  // so "GS" and "gs" in one header count as the same column named twice.
  std::optional<GridError> read_header(const Line& line) {
    seen_.assign(kInputCount, false);
    grid.separator_ = separator_of(line.text);
    const LineCells cells = cells_of(line.text, grid.separator_);
    if (cells.bad_column > 0) return GridError{line.number, cells.bad_column, {}, cells.fault};
    const std::vector<std::string>& names = cells.cells;
    std::vector<bool>& seen = seen_;
    for (std::size_t column = 0; column < names.size(); ++column) {
      const int number = static_cast<int>(column) + 1;
      const std::optional<int> answer = input_of_column(names[column]);
      if (!answer)
        return GridError{line.number, number, std::string(names[column]),
                         "unknown column \"" + std::string(names[column]) + "\"; the columns are " +
                             column_list() + " and, optionally, " + optional_column_list()};
      if (seen[static_cast<std::size_t>(*answer)])
        return GridError{line.number, number, std::string(names[column]),
                         "the column is named twice"};
      seen[static_cast<std::size_t>(*answer)] = true;
      grid.answer_of_column_.push_back(*answer);
    }
    return missing_columns(line, seen);
  }

  // Checks the answers alone, since optional inputs may be absent, and gathers all the missing
  // names into one message.
  static std::optional<GridError> missing_columns(const Line& line, const std::vector<bool>& seen) {
    std::string missing;
    for (int answer = 0; answer < kAnswerCount; ++answer) {
      if (!seen[static_cast<std::size_t>(answer)])
        missing += (missing.empty() ? "" : ",") + std::string(answer_of(answer).name);
    }
    if (missing.empty()) return std::nullopt;
    return GridError{line.number, 0, {}, "the header lacks the column(s) " + missing};
  }

  // The header's name of column `column` (1-based), when the header has that column.
  std::string column_name(int column) const {
    // A cell with wrong quotes can stand beyond the header's last column, so the position is
    // checked before it is used.
    const auto at = static_cast<std::size_t>(column - 1);
    if (at >= grid.answer_of_column_.size()) return {};
    return std::string(input_name(grid.answer_of_column_[at]));
  }

  // The first design of the row just added whose own leg or material the model cannot
  // take, at the column of the input at fault.
  std::optional<GridError> unrepresentable_design(const Line& line) const {
    const DesignGrid::Row& row = grid.rows_.back();
    // Goes through the row's designs one by one, so its cost grows with their number and not with
    // the number of cells.
    for (std::uint64_t index = row.first_design; index < grid.size_; ++index) {
      const std::optional<DesignFault> fault =
          design_fault(grid.overrides(index), grid.design(index).parmat);
      if (!fault) continue;
      const auto at = std::find_if(grid.answer_of_column_.begin(), grid.answer_of_column_.end(),
                                   [&](int input) { return input_name(input) == fault->input; });
      // Column 0 means the file has no column for the input at fault; the message then names only
      // the line.
      const int column = at == grid.answer_of_column_.end()
                             ? 0
                             : static_cast<int>(at - grid.answer_of_column_.begin()) + 1;
      return GridError{line.number, column, column > 0 ? std::string(fault->input) : "",
                       fault->message};
    }
    return std::nullopt;
  }

  std::vector<bool> seen_;

  // Checks the quotes, then the number of cells, then each cell, and the limit last, so an
  // unreadable cell is reported even in a row that is also too large.
  std::optional<GridError> add_row(const Line& line, std::uint64_t max_designs) {
    const LineCells cells = cells_of(line.text, grid.separator_);
    if (cells.bad_column > 0)
      return GridError{line.number, cells.bad_column, column_name(cells.bad_column), cells.fault};
    const std::vector<std::string>& texts = cells.cells;
    const std::size_t columns = grid.answer_of_column_.size();
    if (texts.size() != columns)
      return GridError{line.number,
                       0,
                       {},
                       "the row has " + std::to_string(texts.size()) +
                           " cells where the header names " + std::to_string(columns)};
    DesignGrid::Row row{line.number, grid.size_, {}};
    std::uint64_t designs = 1;
    // The designs still allowed; the min keeps the unsigned subtraction from wrapping below zero.
    const std::uint64_t room = max_designs - std::min(max_designs, grid.size_);
    bool over_limit = false;
    for (std::size_t column = 0; column < columns; ++column) {
      const int answer = grid.answer_of_column_[column];
      // A comma can reach this point inside quotes, or unquoted when the separator is ';'.
      if (texts[column].find(',') != std::string::npos)
        return GridError{
            line.number, static_cast<int>(column) + 1, std::string(input_name(answer)),
            quoted_text(texts[column]) + " has a comma; numbers are written with a decimal point"};
      const tool::Result<CellValues> cell = read_cell(texts[column], kind_of(answer));
      if (!cell)
        return GridError{line.number, static_cast<int>(column) + 1, std::string(input_name(answer)),
                         cell.outcome().message()};
      // Dividing the room avoids a product that could overflow. With room 10 and 4 designs so far,
      // 10 / 4 is 2: a cell of 2 values fits (8 designs), one of 3 does not (12). Once over the
      // limit, the product is no longer updated.
      over_limit = over_limit || cell->count() > room / designs;
      if (!over_limit) designs *= cell->count();
      row.cells.push_back(*cell);
    }
    if (over_limit)
      return GridError{line.number,
                       0,
                       {},
                       "with this row the grid has more than " + std::to_string(max_designs) +
                           " designs, the limit (--max N raises it)"};
    // The size and the row must both be in the grid before unrepresentable_design runs, because it
    // takes the last row and reads its designs through the grid.
    grid.size_ += designs;
    grid.rows_.push_back(std::move(row));
    if (grid.optional_inputs().empty()) return std::nullopt;
    return unrepresentable_design(line);
  }
};

// Needs index < size(). Finds the first row that starts after index and steps back one: with rows
// starting at 0, 6 and 10, index 7 lands on 10 and gives the row at 6. The first row starts at 0,
// so there is a row to step back to.
const DesignGrid::Row& DesignGrid::row_of(std::uint64_t index) const {
  const auto after =
      std::upper_bound(rows_.begin(), rows_.end(), index,
                       [](std::uint64_t i, const Row& row) { return i < row.first_design; });
  return *(after - 1);
}

// Treats the number within the row as digits of mixed base, one per cell, the rightmost lowest.
// With cells of 2 and 3 values, number 4 gives 4 % 3 = 1 on the right, then 4 / 3 = 1 and 1 % 2 =
// 1 on the left. The columns are therefore visited from right to left.
template <typename Take>
void DesignGrid::for_each_answer(std::uint64_t index, Take take) const {
  const Row& row = row_of(index);
  std::uint64_t within_row = index - row.first_design;
  for (std::size_t column = row.cells.size(); column-- > 0;) {
    const CellValues& cell = row.cells[column];
    take(answer_of_column_[column], cell, within_row % cell.count());
    within_row /= cell.count();
  }
}

DesignAnswers DesignGrid::design(std::uint64_t index) const {
  DesignAnswers answers;
  for_each_answer(index, [&](int answer, const CellValues& cell, std::uint64_t i) {
    if (!is_optional(answer)) store_answer(answers, answer_of(answer), cell.value(i));
  });
  return answers;
}

DesignOverrides DesignGrid::overrides(std::uint64_t index) const {
  DesignOverrides overrides;
  for_each_answer(index, [&](int input, const CellValues& cell, std::uint64_t i) {
    // The table entry's value is a pointer to a member of DesignOverrides; inputs without a column
    // keep their default.
    if (is_optional(input)) overrides.*optional_input(input).value = cell.value(i);
  });
  return overrides;
}

std::vector<int> DesignGrid::optional_inputs() const {
  std::vector<int> inputs;
  // Walking the inputs rather than the columns makes the result independent of the column order in
  // the file.
  for (int input = kAnswerCount; input < kInputCount; ++input) {
    if (std::find(answer_of_column_.begin(), answer_of_column_.end(), input) !=
        answer_of_column_.end())
      inputs.push_back(input - kAnswerCount);
  }
  return inputs;
}

InputTexts DesignGrid::input_texts(std::uint64_t index) const {
  InputTexts texts;
  for_each_answer(index, [&](int answer, const CellValues& cell, std::uint64_t i) {
    texts[static_cast<std::size_t>(answer)] = cell.text(i);
  });
  return texts;
}

std::string_view input_name(int input) {
  if (input < kAnswerCount) return answer_of(input).name;
  return kOverrideInputs[static_cast<std::size_t>(input - kAnswerCount)].name;
}

int DesignGrid::line_of(std::uint64_t index) const {
  return row_of(index).line;
}

tool::Result<DesignGrid> read_design_grid(std::string_view text, std::string_view file_name,
                                          std::uint64_t max_designs) {
  GridBuilder builder;
  bool have_header = false;
  for (const Line& line : lines_of(text)) {
    // Skipped lines still count in the numbering, as lines_of has already numbered them.
    if (trimmed(line.text).empty()) continue;
    const std::optional<GridError> error =
        have_header ? builder.add_row(line, max_designs) : builder.read_header(line);
    if (error) return tool::Outcome::bad_input(describe(*error, file_name));
    have_header = true;
  }
  // Reached also when the file holds nothing but blank lines. A header without rows is no fault
  // and gives a grid of size 0.
  if (!have_header)
    return tool::Outcome::bad_input(describe(
        GridError{1, 0, {}, "the file is empty; it needs a header naming " + column_list()},
        file_name));
  // A member is not moved implicitly on return, so without std::move the rows would be copied.
  return std::move(builder.grid);
}

}  // namespace vimtak::sweep
