// The console: standard output, written one statement at a time.
//
// Every call is one write statement and reaches the console before it returns, so a
// prompt is visible before the program waits for its answer. Lines end with CR LF.
#pragma once

#include <string_view>

#include "core/line_buffer.h"

namespace vimtak {

class Console {
 public:
  explicit Console(int fd) : fd_(fd) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Writes `text` as it stands (a prompt: the answer follows on the same line).
  void write(std::string_view text);
  // Writes `text` and a line end.
  void line(std::string_view text);
  void line(const LineBuffer& text) { line(text.view()); }

 private:
  int fd_;
};

}  // namespace vimtak
