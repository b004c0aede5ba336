// Expected output texts are written in the tests as UTF-8, as they read; the program
// writes code page 866. `cp866` turns a UTF-8 text of ASCII and Cyrillic letters into
// the bytes the program must write, so that expected and actual compare byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace vimtak::testing {

inline std::string cp866(std::string_view utf8) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++at;
      continue;
    }
    if ((lead & 0xE0) != 0xC0 || at + 1 >= utf8.size()) {
      ADD_FAILURE() << "not a two-byte UTF-8 letter at byte " << at << " of the expected text";
      return out;
    }
    const unsigned code =
        ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[at + 1]) & 0x3Fu);
    at += 2;
    if (code >= 0x410 && code <= 0x43F) {
      out += static_cast<char>(0x80 + (code - 0x410));  // А..Я, а..п
    } else if (code >= 0x440 && code <= 0x44F) {
      out += static_cast<char>(0xE0 + (code - 0x440));  // р..я
    } else if (code == 0x401) {
      out += static_cast<char>(0xF0);  // Ё
    } else if (code == 0x451) {
      out += static_cast<char>(0xF1);  // ё
    } else {
      ADD_FAILURE() << "U+" << std::hex << code << " has no code page 866 byte here";
      return out;
    }
  }
  return out;
}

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
