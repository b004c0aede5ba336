// The console: standard output, written one statement at a time.
//
// Every call is one write statement and reaches the console before it returns, so a
// prompt is visible before the program waits for its answer. Lines end with CR LF.
//
// The texts are code page 866. A console opened for UTF-8 writes the same texts in
// UTF-8, transcoded byte by byte as the statement is written; nothing else changes.
#pragma once

#include <string_view>

#include "core/line_buffer.h"

namespace vimtak {

enum class ConsoleEncoding { Cp866, Utf8 };

class Console {
 public:
  explicit Console(int fd, ConsoleEncoding encoding = ConsoleEncoding::Cp866)
      : fd_(fd), encoding_(encoding) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Writes `text` as it stands (a prompt: the answer follows on the same line).
  void write(std::string_view text);
  // Writes `text` and a line end.
  void line(std::string_view text);
  void line(const LineBuffer& text) { line(text.view()); }

 private:
  // Writes one statement of code page 866 bytes in the console's encoding.
  void emit(std::string_view cp866);

  int fd_;
  ConsoleEncoding encoding_;
};

}  // namespace vimtak
