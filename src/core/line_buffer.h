// A line of output being assembled: fixed texts and number fields appended one after
// the other with nothing between them. Fixed capacity, no heap: a run allocates
// nothing once it has started.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vimtak {

class LineBuffer {
 public:
  // Longer than any line of the program even with every number field at its widest
  // (a real never takes more than 40 characters in fixed or scientific form).
  static constexpr std::size_t kCapacity = 1024;

  LineBuffer& operator<<(std::string_view piece) {
    for (char c : piece) {
      if (size_ < kCapacity) chars_[size_++] = c;
    }
    return *this;
  }
  LineBuffer& operator<<(char c) {
    if (size_ < kCapacity) chars_[size_++] = c;
    return *this;
  }
  LineBuffer& spaces(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) *this << " ";
    return *this;
  }
  std::string_view view() const { return {chars_.data(), size_}; }
  void clear() { size_ = 0; }

 private:
  std::array<char, kCapacity> chars_{};
  std::size_t size_ = 0;
};

}  // namespace vimtak
