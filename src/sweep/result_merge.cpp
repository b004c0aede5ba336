#include "sweep/result_merge.h"

#include <memory>
#include <optional>
#include <queue>
#include <string_view>

#include "core/replaced_file.h"
#include "sweep/result_file.h"
#include "tool/exit_status.h"
#include "tool/messages.h"

namespace vimtak::sweep {
namespace {

constexpr std::size_t kMissingShown = 20;

void complain(const std::string& text) {
  tool::say_error(text);
}

// The separator of a result file, from its header ("design," or "design;").
std::optional<char> separator_of_header(std::string_view header) {
  constexpr std::string_view kFirst = "design";
  if (!header.starts_with(kFirst) || header.size() == kFirst.size()) return std::nullopt;
  const char separator = header[kFirst.size()];
  if (separator != ',' && separator != ';') return std::nullopt;
  return separator;
}

// A refusal of the files, with the message.
tool::Outcome refusal(std::string message) {
  return tool::Outcome::bad_input(std::move(message));
}

// One file being joined, positioned on its next row. Every step that finds the file
// unfit gives the refusal.
class Input {
 public:
  explicit Input(std::string path) : path_(std::move(path)) {}

  // Reads the file, its grid and its header, and moves to its first row.
  tool::Outcome read_head() {
    tool::Result<ResultLines> read = ResultLines::read(path_);
    if (!read) return refusal(read.outcome().message());
    lines_ = std::move(*read);
    if (!lines_.next() || !lines_.ended())
      return refusal(path_ + ": not a result file of vimtak-sweep (it holds no whole line)");
    const tool::Result<FileGrid> grid = grid_of_file(path_, lines_.bytes(), TableCheck::Checked);
    if (!grid) return refusal(grid.outcome().message());
    mark_ = grid->mark;
    std::optional<char> separator;
    if (!grid->in_first_line || (lines_.next() && lines_.ended()))
      separator = separator_of_header(lines_.line());
    if (!separator)
      return refusal(path_ + (grid->in_first_line ? ", line 2" : ", line 1") +
                     ": not the header of a result file");
    header_ = lines_.line();
    separator_ = *separator;
    columns_ = cell_count(header_, separator_);
    return advance();
  }

  // Moves to the next row; at the end of the file there is none.
  tool::Outcome advance() {
    while (lines_.next()) {
      const std::string_view line = lines_.line();
      if (is_cut_short_line_of_1_1_0(line) && lines_.ended()) continue;
      const std::optional<std::uint64_t> design = design_number_of(line, separator_, mark_.designs);
      if (!lines_.ended() || !design || cell_count(line, separator_) != columns_)
        return refusal(where() + ": a damaged row (--resume completes the run that wrote it)");
      if (!mark_.shard.position(*design - 1))
        return refusal(where() + ": design " + std::to_string(*design) +
                       " does not belong to shard " + mark_.shard.text());
      if (design_ && *design == *design_)
        return refusal(where() + ": design " + std::to_string(*design) +
                       " is written twice (line " + std::to_string(design_line_) + " too)");
      if (design_ && *design < *design_)
        return refusal(where() + ": design " + std::to_string(*design) + " comes after design " +
                       std::to_string(*design_) + "; the rows are not in design order");
      design_ = design;
      design_line_ = lines_.number();
      return tool::Outcome::ok();
    }
    design_.reset();
    at_end_ = true;
    return tool::Outcome::ok();
  }

  std::string where() const { return path_ + ", line " + std::to_string(lines_.number()); }
  bool at_end() const { return at_end_; }
  std::uint64_t design() const { return *design_; }
  std::string_view row() const { return lines_.line(); }
  const std::string& path() const { return path_; }
  const GridMark& mark() const { return mark_; }
  const std::string& header() const { return header_; }

 private:
  std::string path_;
  ResultLines lines_{std::string()};
  GridMark mark_;
  std::string header_;
  char separator_ = ',';
  std::size_t columns_ = 0;
  std::optional<std::uint64_t> design_;
  int design_line_ = 0;  // the line of design_
  bool at_end_ = false;
};

// The designs that OUT must hold but that no file has, for the message.
class MissingDesigns {
 public:
  explicit MissingDesigns(const Shard& shard) : shard_(shard) {}

  // Every design of the shard from `from` up to, not including, `to` (1-based) is missing.
  void add(std::uint64_t from, std::uint64_t to) {
    if (from >= to) return;
    const std::uint64_t count = shard_.whole() ? to - from : (to - from - 1) / shard_.n + 1;
    total_ += count;
    if (shard_.whole()) {
      note(from == to - 1 ? std::to_string(from)
                          : std::to_string(from) + "-" + std::to_string(to - 1));
      return;
    }
    for (std::uint64_t d = from; d < to && shown_.size() < kMissingShown; d += shard_.n)
      note(std::to_string(d));
  }

  bool any() const { return total_ > 0; }
  std::string text() const {
    std::string list;
    for (const std::string& item : shown_) list += (list.empty() ? "" : ", ") + item;
    if (shown_.size() == kMissingShown) list += ", ...";
    return std::to_string(total_) + (total_ == 1 ? " design is" : " designs are") +
           " missing: " + list;
  }

 private:
  void note(std::string item) {
    if (shown_.size() < kMissingShown) shown_.push_back(std::move(item));
  }

  Shard shard_;
  std::uint64_t total_ = 0;
  std::vector<std::string> shown_;
};

// The shard OUT holds: the files' own when they all have the same, else the whole grid.
Shard shard_of_all(const std::vector<std::unique_ptr<Input>>& inputs) {
  const Shard first = inputs.front()->mark().shard;
  for (const auto& input : inputs)
    if (input->mark().shard != first) return Shard{};
  return first;
}

tool::Outcome check_same_grid(const std::vector<std::unique_ptr<Input>>& inputs) {
  const Input& first = *inputs.front();
  for (const auto& input : inputs) {
    if (!input->mark().same_grid(first.mark()))
      return refusal(input->path() + " is of another grid than " + first.path() + " (" +
                     describe(input->mark()) + ", against " + describe(first.mark()) + ")");
    if (input->header() != first.header())
      return refusal(input->path() + " has other columns than " + first.path());
  }
  return tool::Outcome::ok();
}

// OUT being written: the first failed write is kept, and the sum of the bytes.
struct Output {
  explicit Output(const std::string& path) : file(path) {}
  void write(std::string_view bytes) {
    if (error == 0) error = file.write(bytes);
    sum.add(bytes);
  }
  ReplacedFile file;
  int error = 0;
  TableSum sum;
};

// Joins the rows of every file into `out` (in design order) and gives the designs written.
tool::Result<std::uint64_t> join_rows(std::vector<std::unique_ptr<Input>>& inputs,
                                      const Shard& shard, Output& out) {
  using Next = std::pair<std::uint64_t, std::size_t>;  // design, file
  std::priority_queue<Next, std::vector<Next>, std::greater<>> next;
  for (std::size_t i = 0; i < inputs.size(); ++i)
    if (!inputs[i]->at_end()) next.emplace(inputs[i]->design(), i);
  MissingDesigns missing(shard);
  std::uint64_t expected = shard.k;  // the next design OUT must hold
  std::uint64_t written = 0;
  while (!next.empty()) {
    const auto [design, first] = next.top();
    const std::string row(inputs[first]->row());
    const std::string where = inputs[first]->where();  // for the message, should rows differ
    while (!next.empty() && next.top().first == design) {
      const std::size_t file = next.top().second;
      Input& input = *inputs[file];
      next.pop();
      if (input.row() != row)
        return refusal("design " + std::to_string(design) + " differs between " + where + " and " +
                       input.where());
      if (tool::Outcome moved = input.advance(); !moved) return moved;
      if (!input.at_end()) next.emplace(input.design(), file);
    }
    missing.add(expected, design);
    expected = design + shard.n;
    out.write(row + '\n');
    ++written;
  }
  missing.add(expected, inputs.front()->mark().designs + 1);
  if (missing.any()) return refusal(out.file.target() + " not written: " + missing.text());
  return written;
}

// The merge itself; OUT and its companion are in place when it succeeds.
tool::Result<std::uint64_t> merge_into(const std::string& out_path,
                                       const std::vector<std::string>& paths) {
  std::vector<std::unique_ptr<Input>> inputs;
  for (const std::string& path : paths) {
    inputs.push_back(std::make_unique<Input>(path));
    if (tool::Outcome head = inputs.back()->read_head(); !head) return head;
  }
  if (tool::Outcome same = check_same_grid(inputs); !same) return same;
  GridMark mark = inputs.front()->mark();
  mark.shard = shard_of_all(inputs);
  Output out(out_path);
  const std::string companion_path = companion_path_of(out_path);
  ReplacedFile companion(companion_path);
  if (const int error = out.file.open(); error != 0)
    return tool::Outcome::system_error("cannot create " + out_path, error);
  out.write(inputs.front()->header() + '\n');
  tool::Result<std::uint64_t> written = join_rows(inputs, mark.shard, out);
  if (!written) return written;
  if (out.error != 0) return tool::Outcome::system_error("cannot write " + out_path, out.error);
  // The companion is written whole before either file is put in place. A file written
  // in place (a device, a pipe) has none.
  const bool with_companion = out.file.written_path() != out.file.target();
  int companion_error = with_companion ? companion.open() : 0;
  if (with_companion && companion_error == 0)
    companion_error = companion.write(companion_text(mark, out.sum));
  if (companion_error != 0)
    return tool::Outcome::system_error("cannot write " + companion_path, companion_error);
  if (const int error = out.file.commit(); error != 0)
    return tool::Outcome::system_error("cannot write " + out_path, error);
  if (const int error = with_companion ? companion.commit() : 0; error != 0)
    return tool::Outcome::system_error("cannot write " + companion_path, error);
  return written;
}

}  // namespace

int merge_results(const std::string& out_path, const std::vector<std::string>& paths) {
  const tool::Result<std::uint64_t> written = merge_into(out_path, paths);
  if (!written) {
    complain(written.outcome().message());
    return tool::status_of(written.outcome());
  }
  tool::say_plain(out_path + ": " + std::to_string(*written) + " designs from " +
                  std::to_string(paths.size()) + (paths.size() == 1 ? " file\n" : " files\n"));
  return 0;
}

}  // namespace vimtak::sweep
