#include "sweep/sweep_program.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

#include "core/replaced_file.h"
#include "sweep/command_line.h"
#include "sweep/design_grid.h"
#include "sweep/ordered_rows.h"
#include "sweep/result_file.h"
#include "sweep/result_merge.h"
#include "sweep/progress.h"
#include "sweep/result_table.h"
#include "sweep/sweep_summary.h"
#include "sweep/worker_pool.h"

namespace vimtak::sweep {
namespace {

void tell(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
}

void complain(const std::string& text) {
  tell("vimtak-sweep: " + text + "\n");
}

std::optional<std::string> whole_file(const std::string& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  char block[65536];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) text.append(block, n);
  const bool failed = std::ferror(file) != 0;
  const int read_error = errno;
  std::fclose(file);
  if (failed) {
    error = std::strerror(read_error);
    return std::nullopt;
  }
  return text;
}

// SIGINT and SIGTERM, while it lives, make its descriptor readable (a pipe written by
// the handler) instead of ending the process.
class StopSignals {
 public:
  StopSignals() {
    if (::pipe(pipe_) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    // The handler must never block, whatever the pipe holds already.
    for (int end : pipe_) ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    write_end_ = pipe_[1];
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &old_interrupt_);
    sigaction(SIGTERM, &action, &old_terminate_);
  }
  ~StopSignals() {
    sigaction(SIGINT, &old_interrupt_, nullptr);
    sigaction(SIGTERM, &old_terminate_, nullptr);
    write_end_ = -1;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  int fd() const { return pipe_[0]; }

 private:
  static void on_signal(int /*signal*/) {
    const int saved = errno;
    const char byte = 1;
    if (write_end_ >= 0 && ::write(write_end_, &byte, 1) < 0) {
      // The pipe is full: a stop is already pending.
    }
    errno = saved;
  }

  // One StopSignals exists at a time; its handler needs the pipe without an object.
  static inline volatile std::sig_atomic_t write_end_ = -1;
  int pipe_[2] = {-1, -1};
  struct sigaction old_interrupt_ {};
  struct sigaction old_terminate_ {};
};

// The result file, or standard output for "-". The rows go to `<RESULTS>.partial`
// beside it, renamed over it when the run is done (cut short or not), so a reader of
// the result file never sees half of it. A write error is kept and reported by close.
class ResultFile {
 public:
  explicit ResultFile(const std::string& path) : path_(path) {
    if (path == "-") {
      file_.emplace(ReplacedFile::StandardOutput{});
    } else {
      file_.emplace(path, partial_path_of(path));
    }
  }

  bool open(std::string& error) { return succeeded(file_->open(), error); }
  void write(std::string_view text) { static_cast<void>(file_->write(text)); }
  // Puts the complete file in place; false, with the target untouched and the partial
  // file removed, when any step failed.
  bool close(std::string& error) { return succeeded(file_->commit(), error); }
  // Removes the partial file: a run that failed leaves the result file as it was.
  void discard() { file_->discard(); }
  const std::string& path() const { return path_; }

 private:
  static bool succeeded(int code, std::string& error) {
    if (code != 0) error = std::strerror(code);
    return code == 0;
  }

  std::string path_;
  std::optional<ReplacedFile> file_;
};

// Everything that becomes of a finished design: its row, its count in the summary,
// the progress line.
class SweepRecord {
 public:
  SweepRecord(const DesignGrid& grid, const Shard& shard, const ResultLayout& layout,
              ResultFile& out)
      : grid_(grid),
        shard_(shard),
        layout_(layout),
        rows_([&out](std::string_view row) { out.write(row); }),
        progress_(STDERR_FILENO, shard.count(grid.size())) {}

  // The design at `position` within the shard.
  void take(std::uint64_t position, const DesignResult& result) {
    const std::uint64_t index = shard_.design(position);
    const DesignAnswers answers = grid_.design(index);
    const InputTexts texts = grid_.input_texts(index);
    rows_.add(position, layout_.row({index + 1, texts, result}));
    summary_.add(index, grid_.line_of(index), answers, texts, result);
  }
  void tick() { progress_.update(summary_.finished()); }
  void end_progress() { progress_.clear(); }
  void keep_waiting_rows() { rows_.write_waiting(); }
  const SweepSummary& summary() const { return summary_; }

 private:
  const DesignGrid& grid_;
  const Shard& shard_;
  const ResultLayout& layout_;
  OrderedRows rows_;
  SweepSummary summary_;
  ProgressLine progress_;
};

// Runs the pool over the whole grid; no result when the workers cannot be started.
std::optional<PoolEnd> compute_designs(const DesignGrid& grid, const Shard& shard, int workers,
                                       SweepRecord& record) {
  try {
    const StopSignals stop;
    PoolSetup setup;
    setup.designs = shard.count(grid.size());
    setup.workers = workers;
    setup.stop_fd = stop.fd();
    setup.on_tick = [&record] { record.tick(); };
    return run_worker_pool(
        setup,
        [&grid, &shard](std::uint64_t position) {
          const std::uint64_t index = shard.design(position);
          return SweepDesign{grid.design(index), grid.overrides(index)};
        },
        [&record](std::uint64_t index, const DesignResult& result) { record.take(index, result); });
  } catch (const std::system_error& failure) {
    record.end_progress();
    complain(std::string("cannot run the workers: ") + failure.what());
    return std::nullopt;
  }
}

// Completes the result file after the pool and gives the exit status.
int finish_sweep(PoolEnd end, std::uint64_t designs, SweepRecord& record, ResultFile& out) {
  record.end_progress();
  const std::uint64_t finished = record.summary().finished();
  if (end == PoolEnd::Stopped) {
    record.keep_waiting_rows();
    out.write(cut_short_line(finished, designs));
  }
  std::string error;
  if (!out.close(error)) {
    complain("cannot write " + out.path() + ": " + error);
    return kStatusFailed;
  }
  tell(record.summary().text());
  if (end == PoolEnd::Completed) return 0;
  complain("interrupted after " + std::to_string(finished) + " of " + std::to_string(designs) +
           " designs; the rows finished are kept");
  return kStatusInterrupted;
}

int sweep_grid(const DesignGrid& grid, const GridMark& mark, const SweepOptions& options) {
  ResultFile out(options.results_path);
  std::string error;
  if (!out.open(error)) {
    complain("cannot create " + out.path() + ": " + error);
    return kStatusFailed;
  }
  const ResultLayout layout(grid.separator(), optional_input_columns(grid.optional_inputs()));
  out.write(first_line(mark) + layout.header());
  SweepRecord record(grid, options.shard, layout, out);
  const std::optional<PoolEnd> end = compute_designs(grid, options.shard, options.workers, record);
  if (!end) {
    out.discard();
    return kStatusFailed;
  }
  return finish_sweep(*end, options.shard.count(grid.size()), record, out);
}

}  // namespace

std::string partial_path_of(const std::string& results_path) {
  return results_path + ".partial";
}

int run_sweep(const std::vector<std::string_view>& arguments) {
  const CommandLine command = parse_command_line(arguments, available_cores());
  if (!command.error.empty()) {
    complain(command.error);
    tell(usage_line());
    return kStatusBadInput;
  }
  const SweepOptions& options = command.options;
  if (options.help || options.version) {
    std::fputs((options.help ? usage_text() : version_text()).c_str(), stdout);
    return 0;
  }
  if (options.merge) return merge_results(options.results_path, options.merge_inputs);
  std::string error;
  const std::optional<std::string> text = whole_file(options.designs_path, error);
  if (!text) {
    complain("cannot read " + options.designs_path + ": " + error);
    return kStatusBadInput;
  }
  const GridReading reading = read_design_grid(*text, options.max_designs);
  if (reading.error) {
    complain(describe(*reading.error, options.designs_path));
    return kStatusBadInput;
  }
  const GridMark mark = grid_mark(*text, reading.grid.size(), options.shard);
  return sweep_grid(reading.grid, mark, options);
}

}  // namespace vimtak::sweep
