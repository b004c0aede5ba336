#include "sweep/sweep_program.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

#include "core/descriptor_io.h"
#include "core/replaced_file.h"
#include "sweep/command_line.h"
#include "sweep/design_grid.h"
#include "sweep/drop_columns.h"
#include "sweep/earlier_rows.h"
#include "sweep/exact_columns.h"
#include "sweep/ordered_rows.h"
#include "sweep/progress.h"
#include "sweep/result_file.h"
#include "sweep/result_merge.h"
#include "sweep/result_table.h"
#include "sweep/sweep_summary.h"
#include "sweep/worker_pool.h"
#include "tool/exit_status.h"
#include "tool/files.h"
#include "tool/messages.h"
#include "tool/tool_start.h"

namespace vimtak::sweep {
namespace {

// The sweep's messages: "vimtak-sweep: TEXT" on standard error (tool/messages.h).
void complain(const std::string& text) {
  tool::say_error(text);
}

constexpr int kStatusFailed = tool::status(tool::ExitStatus::Failed);
constexpr int kStatusBadInput = tool::status(tool::ExitStatus::BadInput);

// The stop signals (tool::kStopSignals: Ctrl-C, a scheduler's cancel, a hang-up), from
// start() for as long as it lives, make its descriptor readable (a pipe that the handler
// writes the signal's number into) instead of ending the process. A signal that was
// ignored when the sweep started stays ignored (a run under nohup goes on after a
// hang-up). Once it is gone, the run has been answered for and the process is ending
// with the run's status: a stop signal that comes then is let go, never the end of a
// finished run by the signal (as the start-up's reaction would end it, for instance
// while a leak checker looks through the memory at the exit).
class StopSignals {
 public:
  StopSignals() = default;
  // Makes the pipe and takes the signals over; a pipe that cannot be made (no descriptor
  // left) is a failure of the system, and nothing is taken over.
  tool::Outcome start() {
    if (pipe_above_standard_streams(pipe_) != 0)
      return tool::Outcome::system_error("cannot run the workers: pipe", errno);
    started_ = true;
    // The handler must never block, whatever the pipe holds already.
    for (int end : pipe_) ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    write_end_ = pipe_[1];
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    for (const int signal : tool::kStopSignals) {
      struct sigaction previous {};
      if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
      ::sigaction(signal, &action, nullptr);
    }
    return tool::Outcome::ok();
  }
  ~StopSignals() {
    if (!started_) return;
    write_end_ = -1;  // the handler stays, and lets a late signal go
    ::close(pipe_[0]);
    ::close(pipe_[1]);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  int fd() const { return pipe_[0]; }
  // The first stop signal that came; 0 when none did.
  int received() const {
    unsigned char signal = 0;
    return ::read(pipe_[0], &signal, 1) == 1 ? signal : 0;
  }

 private:
  static void on_signal(int signal) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    if (write_end_ >= 0 && ::write(write_end_, &byte, 1) < 0) {
      // The pipe is full: a stop is already pending.
    }
    errno = saved;
  }

  // One StopSignals exists at a time; its handler needs the pipe without an object.
  static inline volatile std::sig_atomic_t write_end_ = -1;
  bool started_ = false;
  int pipe_[2] = {-1, -1};
};

// The result file, or standard output for "-". The rows go to `<RESULTS>.partial`
// beside it, whose companion (sweep/result_file.h) names the grid from before the first
// row on. When the run is done (cut short or not), the result file's companion is
// written whole, saying whether the run was cut short, then the partial file is renamed
// over the result file and the companion put beside it, so a reader of the result file
// never sees half of it. When a write fails (a full disk, a file-size limit), the
// partial file and its companion stay as far as they were written, for --resume; the
// result file stays as it was. Standard output, and a file written in place (a device),
// have no companion.
class ResultFile {
 public:
  ResultFile(const std::string& path, const GridMark& mark) : path_(path), mark_(mark) {
    if (path == "-") {
      file_.emplace(ReplacedFile::StandardOutput{});
    } else {
      file_.emplace(path, partial_path_of(path));
    }
  }

  // Creates the partial file anew, with its companion, or continues it as it stands,
  // holding `kept` (--resume has written its companion).
  tool::Outcome open(bool append, const TableSum& kept) {
    sum_ = kept;
    const int code =
        file_->open(append ? ReplacedFile::Existing::Append : ReplacedFile::Existing::Truncate);
    if (code != 0) return tool::Outcome::system_error("cannot create " + path_, code);
    if (append || !with_companion()) return tool::Outcome::ok();
    tool::Outcome companion =
        tool::replace_file(companion_path_of(partial_path()), companion_text(mark_));
    if (!companion) file_->discard();
    return companion;
  }
  void write(std::string_view text) {
    const int error = file_->write(text);
    if (write_error_ == 0) write_error_ = error;
    sum_.add(text);
  }
  // Puts the complete file in place, with its companion beside it, which says whether the
  // run was cut short (after `finished` of `total` designs). A failure when a step
  // failed: the result file is as it was; after a failed write the partial file stays,
  // else it is removed.
  tool::Outcome close(bool cut_short, std::uint64_t finished, std::uint64_t total) {
    const std::string companion =
        cut_short ? companion_text(mark_, sum_, finished, total) : companion_text(mark_, sum_);
    if (write_error_ != 0) return kept_partial("cannot write " + path_, write_error_);
    const std::string companion_path = companion_path_of(path_);
    ReplacedFile beside(companion_path);
    if (with_companion()) {
      int error = beside.open();
      if (error == 0) error = beside.write(companion);
      if (error != 0) return kept_partial("cannot write " + companion_path, error);
    }
    if (const int error = file_->commit(); error != 0)
      return tool::Outcome::system_error("cannot write " + path_, error);
    if (!with_companion()) return tool::Outcome::ok();
    if (const int error = beside.commit(); error != 0)
      return tool::Outcome::system_error("cannot write " + companion_path, error);
    ::unlink(companion_path_of(partial_path()).c_str());
    return tool::Outcome::ok();
  }
  // Removes the partial file and its companion: a run that failed leaves the result file
  // as it was.
  void discard() {
    if (with_companion()) ::unlink(companion_path_of(partial_path()).c_str());
    file_->discard();
  }
  // Leaves the partial file as it is, for a later --resume.
  void leave() { file_->leave(); }
  const std::string& path() const { return path_; }
  const std::string& partial_path() const { return file_->written_path(); }

 private:
  // The rows go to a partial file renamed into place (not to standard output, nor to a
  // device written in place).
  bool with_companion() const { return file_->written_path() != file_->target(); }

  // A failed write: the partial file stays as far as it got.
  tool::Outcome kept_partial(const std::string& what, int error) {
    file_->leave();
    tool::Outcome failure = tool::Outcome::system_error(what, error);
    if (path_ == "-") return failure;
    return tool::Outcome::failed(failure.message() + "; the rows written so far are kept in " +
                                 partial_path() + " (--resume continues the run)");
  }

  std::string path_;
  GridMark mark_;
  std::optional<ReplacedFile> file_;
  int write_error_ = 0;
  TableSum sum_;  // of the partial file's bytes
};

// Where a run starts: at the shard's first design, or after the rows of an earlier run.
struct RunStart {
  EarlierRows earlier;
  SweepSummary summary;  // of the rows kept in the file
  bool append = false;   // the partial file is continued as it stands
};

// Everything that becomes of a finished design: its row, its count in the summary,
// the progress line. Rows kept from an earlier run count in the summary as well.
class SweepRecord {
 public:
  SweepRecord(const DesignGrid& grid, const Shard& shard, const ResultLayout& layout,
              ResultFile& out, const RunStart& start, std::uint64_t to_compute)
      : grid_(grid),
        shard_(shard),
        layout_(layout),
        rows_([&out](std::string_view row) { out.write(row); }, start.earlier.kept),
        summary_(start.summary),
        progress_(STDERR_FILENO, to_compute) {
    for (const auto& [position, row] : start.earlier.later) keep(position, row.result, row.text);
  }

  // A design at `position` within the shard, just computed.
  void take(std::uint64_t position, const DesignResult& result) {
    const std::uint64_t index = shard_.design(position);
    const InputTexts texts = grid_.input_texts(index);
    rows_.add(position, layout_.row({index + 1, texts, result}));
    count(position, result, texts);
    ++computed_;
  }
  // A design kept from an earlier run whose row is written again in its place.
  void keep(std::uint64_t position, const DesignResult& result, std::string row) {
    rows_.add(position, std::move(row));
    count(position, result, grid_.input_texts(shard_.design(position)));
  }
  void tick() { progress_.update(computed_); }
  // The 1-based grid number of the design at `position` within the shard.
  std::uint64_t design_number(std::uint64_t position) const { return shard_.design(position) + 1; }
  // The progress line's end, before the summary or a message.
  void end_progress() { progress_.finish(computed_); }
  void keep_waiting_rows() { rows_.write_waiting(); }
  const SweepSummary& summary() const { return summary_; }

 private:
  void count(std::uint64_t position, const DesignResult& result, const InputTexts& texts) {
    const std::uint64_t index = shard_.design(position);
    summary_.add(index, grid_.line_of(index), {grid_.design(index), grid_.overrides(index)}, texts,
                 result);
  }

  const DesignGrid& grid_;
  const Shard& shard_;
  const ResultLayout& layout_;
  OrderedRows rows_;
  SweepSummary summary_;
  ProgressLine progress_;
  std::uint64_t computed_ = 0;
};

// How the pool ended, and the stop signal that stopped it.
struct ComputeEnd {
  PoolEnd pool;
  int signal = 0;  // the stop signal, when the pool was stopped
};

// Runs the pool over the designs of the shard that `start` does not hold; no result
// when the workers cannot be started.
std::optional<ComputeEnd> compute_designs(const DesignGrid& grid, const Shard& shard,
                                          const RunStart& start, int workers, bool exact, bool drop,
                                          const StopSignals& stop, SweepRecord& record) {
  PoolSetup setup;
  setup.designs = shard.count(grid.size()) - start.earlier.taken();
  setup.workers = workers;
  if (exact)
    setup.compute = drop ? run_design_exact_drop : run_design_exact;
  else if (drop)
    setup.compute = run_design_drop;
  setup.stop_fd = stop.fd();
  setup.on_tick = [&record] { record.tick(); };
  std::uint64_t position = start.earlier.kept;  // the next position to hand out
  const auto next_design = [&](std::uint64_t /*task*/) {
    while (start.earlier.later.count(position) != 0) ++position;
    const std::uint64_t at = position++;
    const std::uint64_t index = shard.design(at);
    return DesignTask{at, SweepDesign{grid.design(index), grid.overrides(index)}};
  };
  const tool::Result<PoolEnd> end = run_worker_pool(
      setup, next_design,
      [&record](std::uint64_t at, const DesignResult& result) { record.take(at, result); });
  if (!end) {
    record.end_progress();
    complain(end.outcome().message());
    return std::nullopt;
  }
  return ComputeEnd{*end, end->kind == PoolEnd::Kind::Stopped ? stop.received() : 0};
}

// How the worker of a design lost ended, for the message.
std::string end_text(const tool::ChildEnd& end) {
  if (end.by_signal())
    return "killed by signal " + std::to_string(end.signal) + " (" + strsignal(end.signal) + ")";
  return "ended with status " + std::to_string(end.exit_status);
}

// Completes the result file after the pool and gives the exit status.
int finish_sweep(const ComputeEnd& end, std::uint64_t designs, SweepRecord& record,
                 ResultFile& out) {
  const std::uint64_t finished = record.summary().finished();
  const PoolEnd::Kind kind = end.pool.kind;
  if (kind != PoolEnd::Kind::Completed) record.keep_waiting_rows();
  const tool::Outcome closed = out.close(kind != PoolEnd::Kind::Completed, finished, designs);
  record.end_progress();
  if (!closed) {
    complain(closed.message());
    return tool::status_of(closed);
  }
  tool::say_plain(record.summary().text());
  const std::string kept = std::to_string(finished) + " of " + std::to_string(designs) +
                           " designs; the rows finished are kept";
  switch (kind) {
    case PoolEnd::Kind::Completed:
      return 0;
    case PoolEnd::Kind::Stopped:
      complain("interrupted after " + kept);
      return tool::signal_status(end.signal != 0 ? end.signal : SIGINT);
    case PoolEnd::Kind::Lost:
      break;
  }
  const std::uint64_t lost = record.design_number(end.pool.lost);
  complain("design " + std::to_string(lost) +
           " has no result: its worker ended twice without one, " + "the second time " +
           end_text(end.pool.lost_end) + "; stopped after " + kept +
           " (--resume computes the rest)");
  return kStatusFailed;
}

int sweep_grid(const DesignGrid& grid, const GridMark& mark, const ResultLayout& layout,
               const SweepOptions& options, const RunStart& start) {
  // From the first row to the last byte of the summary, a stop signal is the sweep's to
  // answer: one that comes after the last design is computed stops nothing.
  StopSignals stop;
  if (const tool::Outcome started = stop.start(); !started) {
    complain(started.message());
    return kStatusFailed;
  }
  ResultFile out(options.results_path, mark);
  if (const tool::Outcome opened = out.open(start.append, start.earlier.kept_sum); !opened) {
    complain(opened.message());
    return tool::status_of(opened);
  }
  if (!start.earlier.has_head) out.write(layout.header());
  const Shard& shard = options.shard;
  const std::uint64_t designs = shard.count(grid.size());
  SweepRecord record(grid, shard, layout, out, start, designs - start.earlier.taken());
  const std::optional<ComputeEnd> end = compute_designs(grid, shard, start, options.workers,
                                                        options.exact, options.drop, stop, record);
  if (!end) {
    // The rows of an earlier run stay for another try.
    if (start.append)
      out.leave();
    else
      out.discard();
    return kStatusFailed;
  }
  return finish_sweep(*end, designs, record, out);
}

// Leaves the partial file with the header and the rows kept, and nothing after them. A
// file of version 1.1.0 loses its first line (the mark, now in its companion): written
// whole and renamed over it, so that a kill meanwhile leaves the one file or the other.
tool::Outcome cut_after_kept_rows(const std::string& partial, EarlierRows& earlier) {
  if (!earlier.has_head || earlier.kept_from == 0) {
    if (::truncate(partial.c_str(), static_cast<off_t>(earlier.kept_bytes)) != 0)
      return tool::Outcome::system_error("cannot continue " + partial, errno);
    return tool::Outcome::ok();
  }
  const tool::Result<std::string> bytes = tool::read_file(partial);
  if (!bytes) return bytes.outcome();
  tool::Outcome written = tool::replace_file(
      partial,
      std::string_view(*bytes).substr(earlier.kept_from, earlier.kept_bytes - earlier.kept_from));
  if (written) earlier.kept_bytes -= earlier.kept_from;
  return written;
}

bool file_exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// --resume: continues the run into the result file from its partial file, or from the
// result file of a run cut short, or starts it when there is neither.
int resume_grid(const DesignGrid& grid, const GridMark& mark, const ResultLayout& layout,
                const SweepOptions& options) {
  const std::string& target = options.results_path;
  const std::string partial = partial_path_of(target);
  const std::uint64_t designs = options.shard.count(grid.size());
  const auto kept_nothing = [](std::uint64_t, const DesignResult&) {};
  // The partial file's companion names the grid before any of its bytes change, so that
  // whatever stops the sweep meanwhile leaves files that --resume takes again.
  const auto name_the_grid = [&] {
    const tool::Outcome written =
        tool::replace_file(companion_path_of(partial), companion_text(mark));
    if (!written) complain(written.message());
    return written.is_ok();
  };
  bool named = false;
  if (!file_exists(partial)) {
    if (!file_exists(target)) {
      complain("neither " + target + " nor " + partial +
               " exists; the run starts at its first design");
      return sweep_grid(grid, mark, layout, options, RunStart{});
    }
    // A run cut short by Ctrl-C put its rows in place: they become the partial file again.
    const tool::Result<EarlierRows> done =
        read_earlier_rows(target, mark, layout, grid, kept_nothing);
    if (!done) {
      complain(done.outcome().message());
      return tool::status_of(done.outcome());
    }
    if (done->kept == designs && done->left_out == 0) {
      complain(target + " holds all " + std::to_string(designs) + " designs already");
      return 0;
    }
    if (!name_the_grid()) return kStatusFailed;
    named = true;
    if (::rename(target.c_str(), partial.c_str()) != 0) {
      complain("cannot rename " + target + " to " + partial + ": " + std::strerror(errno));
      return kStatusFailed;
    }
    ::unlink(companion_path_of(target).c_str());  // it comes back with the result file
  }
  RunStart start;
  const auto count_kept = [&](std::uint64_t position, const DesignResult& result) {
    const std::uint64_t index = options.shard.design(position);
    start.summary.add(index, grid.line_of(index), {grid.design(index), grid.overrides(index)},
                      grid.input_texts(index), result);
  };
  tool::Result<EarlierRows> reading = read_earlier_rows(partial, mark, layout, grid, count_kept);
  if (!reading) {
    complain(reading.outcome().message());
    return tool::status_of(reading.outcome());
  }
  start.earlier = std::move(*reading);
  start.append = true;
  if (!named && !name_the_grid()) return kStatusFailed;
  if (const tool::Outcome cut = cut_after_kept_rows(partial, start.earlier); !cut) {
    complain(cut.message());
    return kStatusFailed;
  }
  const std::uint64_t repeated = start.earlier.repeated;
  complain(partial + " holds " + std::to_string(start.earlier.taken()) + " of " +
           std::to_string(designs) + " designs; computing the other " +
           std::to_string(designs - start.earlier.taken()) +
           (repeated == 0 ? std::string()
                          : "; " + std::to_string(repeated) +
                                (repeated == 1 ? " row repeats the design before it and is"
                                               : " rows repeat the design before them and are") +
                                " left out"));
  return sweep_grid(grid, mark, layout, options, start);
}

}  // namespace

std::string partial_path_of(const std::string& results_path) {
  return results_path + ".partial";
}

int run_sweep(const std::vector<std::string_view>& arguments) {
  if (const std::optional<int> answered = tool::answer_help_or_version(arguments, kSweepInfo))
    return *answered;
  const tool::Result<SweepOptions> command = parse_command_line(arguments, available_cores());
  if (!command) {
    complain(command.outcome().message());
    tool::say_plain(usage_line());
    return kStatusBadInput;
  }
  const SweepOptions& options = *command;
  if (options.help || options.version) {
    return tool::finish(tool::write_output(options.help ? usage_text() : version_text()));
  }
  if (options.merge) return merge_results(options.results_path, options.merge_inputs);
  // A design file that cannot be read is bad input, as one that cannot be understood.
  const tool::Result<std::string> text = tool::read_file(options.designs_path);
  if (!text) {
    complain(text.outcome().message());
    return kStatusBadInput;
  }
  const tool::Result<DesignGrid> grid =
      read_design_grid(*text, options.designs_path, options.max_designs);
  if (!grid) {
    complain(grid.outcome().message());
    return kStatusBadInput;
  }
  const GridMark mark = grid_mark(*text, grid->size(), options.shard);
  std::vector<std::span<const ResultColumn>> groups =
      optional_input_columns(grid->optional_inputs());
  if (options.exact) groups.push_back(kExactColumns);
  if (options.drop) groups.push_back(kDropColumns);
  const ResultLayout layout(grid->separator(), groups);
  if (options.resume) return resume_grid(*grid, mark, layout, options);
  return sweep_grid(*grid, mark, layout, options, RunStart{});
}

}  // namespace vimtak::sweep
