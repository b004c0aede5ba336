// Texts of the program in code page 866, written in the source as UTF-8.
//
// A `Cp866Text` is built at compile time from a UTF-8 string literal: every ASCII
// character is kept, every Cyrillic letter (А..я, Ё, ё) becomes its single code page
// 866 byte. Any other character is a compile-time error, so no text can reach the
// console or the report in a form the terminal of the program's users cannot show.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vimtak {

template <std::size_t N>
class Cp866Text {
 public:
  // N counts the UTF-8 bytes of the literal with its terminating zero; the code page
  // 866 text is never longer.
  consteval Cp866Text(const char (&utf8)[N]) {  // NOLINT(google-explicit-constructor)
    std::size_t in = 0;
    while (in + 1 < N) {
      const auto lead = static_cast<unsigned char>(utf8[in]);
      if (lead < 0x80) {
        bytes_[size_++] = static_cast<char>(lead);
        in += 1;
        continue;
      }
      if ((lead & 0xE0) != 0xC0 || in + 2 >= N) {
        throw "only ASCII and two-byte Cyrillic letters have a code page 866 form";
      }
      const auto trail = static_cast<unsigned char>(utf8[in + 1]);
      const unsigned code = ((lead & 0x1Fu) << 6) | (trail & 0x3Fu);
      bytes_[size_++] = static_cast<char>(to_cp866(code));
      in += 2;
    }
  }

  constexpr std::string_view view() const { return {bytes_.data(), size_}; }
  constexpr std::size_t size() const { return size_; }

 private:
  static consteval unsigned to_cp866(unsigned code) {
    if (code >= 0x410 && code <= 0x42F) return code - 0x410 + 0x80;  // А..Я
    if (code >= 0x430 && code <= 0x43F) return code - 0x430 + 0xA0;  // а..п
    if (code >= 0x440 && code <= 0x44F) return code - 0x440 + 0xE0;  // р..я
    if (code == 0x401) return 0xF0;                                  // Ё
    if (code == 0x451) return 0xF1;                                  // ё
    throw "character without a code page 866 form";
  }

  std::array<char, N> bytes_{};
  std::size_t size_ = 0;
};

}  // namespace vimtak
