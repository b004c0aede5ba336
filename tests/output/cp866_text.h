// Helpers for writing expected output: counted spaces, and whole outputs as the
// program writes them in code page 866.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/cp866_encode.h"

namespace vimtak::testing {

// A text of `count` spaces, so that the counted spaces of a layout stay visible.
inline std::string sp(std::size_t count) {
  return std::string(count, ' ');
}

// Lines joined as the program writes them: every line, the last one included, ends
// with CR LF.
inline std::string crlf_text(const std::vector<std::string>& utf8_lines) {
  std::string out;
  for (const std::string& line : utf8_lines) out += cp866(line) + "\r\n";
  return out;
}

}  // namespace vimtak::testing
