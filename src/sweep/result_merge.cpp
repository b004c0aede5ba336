#include "sweep/result_merge.h"

#include <sys/resource.h>

#include <cstring>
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

constexpr int kStatusFailed = tool::status(tool::ExitStatus::Failed);
constexpr int kStatusRefused = tool::status(tool::ExitStatus::BadInput);
constexpr std::size_t kMissingShown = 20;

void complain(const std::string& text) {
  tool::say_error(text);
}

// What makes the files unfit to be joined, as the message says it.
struct Refusal {
  std::string message;
};

// The separator of a result file, from its header ("design," or "design;").
std::optional<char> separator_of_header(std::string_view header) {
  constexpr std::string_view kFirst = "design";
  if (!header.starts_with(kFirst) || header.size() == kFirst.size()) return std::nullopt;
  const char separator = header[kFirst.size()];
  if (separator != ',' && separator != ';') return std::nullopt;
  return separator;
}

// One file being joined, positioned on its next row.
class Input {
 public:
  explicit Input(std::string path) : path_(std::move(path)), lines_(path_) {}

  void read_head() {
    if (!lines_.opened()) throw Refusal{"cannot read " + path_ + ": " + std::strerror(errno)};
    std::optional<GridMark> mark;
    if (lines_.next() && lines_.ended()) mark = read_first_line(lines_.line());
    if (!mark)
      throw Refusal{path_ + ": not a result file of vimtak-sweep (its first line names no grid)"};
    mark_ = *mark;
    std::optional<char> separator;
    if (lines_.next() && lines_.ended()) separator = separator_of_header(lines_.line());
    if (!separator) throw Refusal{path_ + ", line 2: not the header of a result file"};
    header_ = lines_.line();
    separator_ = *separator;
    columns_ = cell_count(header_, separator_);
    advance();
  }

  // Moves to the next row; at the end of the file there is none.
  void advance() {
    while (lines_.next()) {
      const std::string& line = lines_.line();
      if (is_cut_short_line(line) && lines_.ended()) continue;
      const std::optional<std::uint64_t> design = design_number_of(line, separator_, mark_.designs);
      if (!lines_.ended() || !design || cell_count(line, separator_) != columns_)
        throw Refusal{where() + ": a damaged row (--resume completes the run that wrote it)"};
      if (!mark_.shard.position(*design - 1))
        throw Refusal{where() + ": design " + std::to_string(*design) +
                      " does not belong to shard " + mark_.shard.text()};
      if (design_ && *design == *design_)
        throw Refusal{where() + ": design " + std::to_string(*design) + " is written twice (line " +
                      std::to_string(design_line_) + " too)"};
      if (design_ && *design < *design_)
        throw Refusal{where() + ": design " + std::to_string(*design) + " comes after design " +
                      std::to_string(*design_) + "; the rows are not in design order"};
      design_ = design;
      design_line_ = lines_.number();
      return;
    }
    if (lines_.failed()) throw Refusal{"cannot read " + path_ + ": " + std::strerror(errno)};
    design_.reset();
    at_end_ = true;
  }

  std::string where() const { return path_ + ", line " + std::to_string(lines_.number()); }
  bool at_end() const { return at_end_; }
  std::uint64_t design() const { return *design_; }
  const std::string& row() const { return lines_.line(); }
  const std::string& path() const { return path_; }
  const GridMark& mark() const { return mark_; }
  const std::string& header() const { return header_; }

 private:
  std::string path_;
  ResultLines lines_;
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

// Every file open at once: a job array may leave a thousand shards.
void allow_open_files(std::size_t files) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < files + 16) {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
}

// The shard OUT holds: the files' own when they all have the same, else the whole grid.
Shard shard_of_all(const std::vector<std::unique_ptr<Input>>& inputs) {
  const Shard first = inputs.front()->mark().shard;
  for (const auto& input : inputs)
    if (input->mark().shard != first) return Shard{};
  return first;
}

void check_same_grid(const std::vector<std::unique_ptr<Input>>& inputs) {
  const Input& first = *inputs.front();
  for (const auto& input : inputs) {
    if (!input->mark().same_grid(first.mark()))
      throw Refusal{input->path() + " is of another grid than " + first.path() + " (" +
                    describe(input->mark()) + ", against " + describe(first.mark()) + ")"};
    if (input->header() != first.header())
      throw Refusal{input->path() + " has other columns than " + first.path()};
  }
}

// Joins the rows of every file into `out` (in design order) and gives the designs written.
std::uint64_t join_rows(std::vector<std::unique_ptr<Input>>& inputs, const Shard& shard,
                        ReplacedFile& out, int& write_error) {
  using Next = std::pair<std::uint64_t, std::size_t>;  // design, file
  std::priority_queue<Next, std::vector<Next>, std::greater<>> next;
  for (std::size_t i = 0; i < inputs.size(); ++i)
    if (!inputs[i]->at_end()) next.emplace(inputs[i]->design(), i);
  MissingDesigns missing(shard);
  std::uint64_t expected = shard.k;  // the next design OUT must hold
  std::uint64_t written = 0;
  while (!next.empty()) {
    const auto [design, first] = next.top();
    const std::string row = inputs[first]->row();
    const std::string where = inputs[first]->where();  // for the message, should rows differ
    while (!next.empty() && next.top().first == design) {
      const std::size_t file = next.top().second;
      Input& input = *inputs[file];
      next.pop();
      if (input.row() != row)
        throw Refusal{"design " + std::to_string(design) + " differs between " + where + " and " +
                      input.where()};
      input.advance();
      if (!input.at_end()) next.emplace(input.design(), file);
    }
    missing.add(expected, design);
    expected = design + shard.n;
    if (write_error == 0) write_error = out.write(row + '\n');
    ++written;
  }
  missing.add(expected, inputs.front()->mark().designs + 1);
  if (missing.any()) throw Refusal{out.target() + " not written: " + missing.text()};
  return written;
}

}  // namespace

int merge_results(const std::string& out_path, const std::vector<std::string>& paths) {
  allow_open_files(paths.size());
  std::vector<std::unique_ptr<Input>> inputs;
  ReplacedFile out(out_path);
  try {
    for (const std::string& path : paths) {
      inputs.push_back(std::make_unique<Input>(path));
      inputs.back()->read_head();
    }
    check_same_grid(inputs);
    const Shard shard = shard_of_all(inputs);
    if (const int error = out.open(); error != 0) {
      complain("cannot create " + out_path + ": " + std::strerror(error));
      return kStatusFailed;
    }
    GridMark mark = inputs.front()->mark();
    mark.shard = shard;
    int write_error = out.write(first_line(mark) + inputs.front()->header() + '\n');
    const std::uint64_t written = join_rows(inputs, shard, out, write_error);
    if (write_error == 0) write_error = out.commit();
    if (write_error != 0) {
      complain("cannot write " + out_path + ": " + std::strerror(write_error));
      return kStatusFailed;
    }
    const std::string done = out_path + ": " + std::to_string(written) + " designs from " +
                             std::to_string(paths.size()) +
                             (paths.size() == 1 ? " file\n" : " files\n");
    tool::say_plain(done);
    return 0;
  } catch (const Refusal& refusal) {
    out.discard();
    complain(refusal.message);
    return kStatusRefused;
  }
}

}  // namespace vimtak::sweep
