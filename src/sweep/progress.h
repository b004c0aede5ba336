// The progress line of a sweep: designs done of all, the rate and the time left.
//
// progress_text composes the line; ProgressLine keeps it up to date on a terminal,
// rewriting it in place at most five times a second, and does nothing at all when its
// descriptor is not a terminal.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace vimtak::sweep {

// "1234 / 10000 designs, 81.5 per second, 1 min 48 s left"; the rate and the time left
// are left out until a design is done.
std::string progress_text(std::uint64_t done, std::uint64_t total, double seconds);

// "48 s", "1 min 48 s", "2 h 05 min".
std::string duration_text(double seconds);

class ProgressLine {
 public:
  ProgressLine(int fd, std::uint64_t total);
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void update(std::uint64_t done);
  // Removes the line, so that what follows starts on a clean line.
  void clear();

 private:
  using Clock = std::chrono::steady_clock;
  void show(const std::string& text);

  int fd_;
  bool enabled_;
  std::uint64_t total_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point last_shown_{};
  bool shown_ = false;
};

}  // namespace vimtak::sweep
