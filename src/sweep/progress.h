// The progress line of a sweep: designs done of all, the rate and the time left.
//
// progress_text composes the line; ProgressLine keeps it up to date. On a terminal it
// rewrites the line in place at most five times a second and removes it at the end.
// Anywhere else (a file, a pipe: a batch job's log) it writes a line of its own every
// kLogInterval, and at the end one more with the last count; a run that ends before
// the first interval writes nothing, so that its log holds only what follows.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace vimtak::sweep {

// "1234 / 10000 designs, 81.5 per second, 1 min 48 s left"; the rate and the time left
// are left out until a design is done.
std::string progress_text(std::uint64_t done, std::uint64_t total, double seconds);

// "48 s", "1 min 48 s", "2 h 05 min".
std::string duration_text(double seconds);

// How often a log gets a progress line.
inline constexpr std::chrono::seconds kLogInterval{10};

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;
  // `now` reads the time; the run starts at its first reading.
  ProgressLine(int fd, std::uint64_t total, std::function<Clock::time_point()> now = Clock::now);
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void update(std::uint64_t done);
  // The run has ended with `done` designs: a terminal's line is removed, so that what
  // follows starts on a clean line; a log that has progress lines gets the last one.
  void finish(std::uint64_t done);

 private:
  void show(const std::string& line);
  void log(std::uint64_t done, Clock::time_point now);

  int fd_;
  bool terminal_;
  bool enabled_ = true;  // until a write fails
  std::uint64_t total_;
  std::function<Clock::time_point()> now_;
  Clock::time_point start_;
  Clock::time_point last_shown_{};
  bool shown_ = false;
};

}  // namespace vimtak::sweep
