/*
 * Composes the text of a sweep's progress and decides when it is shown. Each update reads the
 * clock once and uses that reading both to hold back a line that comes too soon and to work out
 * the rate. `shown_` and `last_shown_` carry the state between calls, and finish does nothing to
 * the output unless a line was shown before.
 */
#include "sweep/progress.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/descriptor_io.h"

namespace vimtak::sweep {
namespace {

constexpr auto kRefresh = std::chrono::milliseconds(200);

double seconds_since(std::chrono::steady_clock::time_point start,
                     std::chrono::steady_clock::time_point now) {
  return std::chrono::duration<double>(now - start).count();
}

std::string rate_text(double per_second) {
  char text[32];
  std::snprintf(text, sizeof text, per_second < 100 ? "%.1f" : "%.0f", per_second);
  return text;
}

}  // namespace

std::string duration_text(double seconds) {
  // Rounding comes before the choice of units, so 59.6 gives "1 min 00 s" and not "60 s".
  const auto whole = static_cast<long long>(std::llround(std::max(seconds, 0.0)));
  char text[48];
  if (whole < 60)
    std::snprintf(text, sizeof text, "%lld s", whole);
  else if (whole < 3600)
    std::snprintf(text, sizeof text, "%lld min %02lld s", whole / 60, whole % 60);
  else
    std::snprintf(text, sizeof text, "%lld h %02lld min", whole / 3600, whole / 60 % 60);
  return text;
}

std::string progress_text(std::uint64_t done, std::uint64_t total, double seconds) {
  std::string text = std::to_string(done) + " / " + std::to_string(total) + " designs";
  if (done == 0 || seconds <= 0) return text;
  const double rate = static_cast<double>(done) / seconds;
  text += ", " + rate_text(rate) + " per second";
  // With 1234 of 10000 done at 81.5 per second, 8766 / 81.5 is about 107.6, shown as "1 min 48 s".
  // The subtraction is unsigned, so `done` must not exceed `total`.
  text += ", " + duration_text(static_cast<double>(total - done) / rate) + " left";
  return text;
}

// `start_` calls `now_`, so `now_` has to stay declared before it in the class.
ProgressLine::ProgressLine(int fd, std::uint64_t total, std::function<Clock::time_point()> now)
    : fd_(fd), terminal_(::isatty(fd) == 1), total_(total), now_(std::move(now)), start_(now_()) {}

void ProgressLine::update(std::uint64_t done) {
  const Clock::time_point now = now_();
  if (!terminal_) {
    if (now - (shown_ ? last_shown_ : start_) >= kLogInterval) log(done, now);
    return;
  }
  if (shown_ && now - last_shown_ < kRefresh) return;
  last_shown_ = now;
  // Back to the start of the line, the text, then erase whatever the last one left.
  show("\r" + progress_text(done, total_, seconds_since(start_, now)) + "\x1b[K");
}

void ProgressLine::finish(std::uint64_t done) {
  if (shown_) {
    if (terminal_)
      show("\r\x1b[K");
    else
      log(done, now_());
  }
  shown_ = false;
}

void ProgressLine::log(std::uint64_t done, Clock::time_point now) {
  last_shown_ = now;
  show(progress_text(done, total_, seconds_since(start_, now)) + "\n");
}

void ProgressLine::show(const std::string& line) {
  // After a failed write nothing more is written, but `shown_` is still set, so the intervals go
  // on being kept.
  if (enabled_ && write_all(fd_, line.data(), line.size()) != 0) enabled_ = false;
  shown_ = true;
}

}  // namespace vimtak::sweep
