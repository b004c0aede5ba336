// Numbers as the tools write them for people and programs alike.
#pragma once

#include <array>
#include <charconv>
#include <string>

namespace vimtak {

// The shortest decimal text that reads back to exactly `value`.
inline std::string shortest_text(double value) {
  std::array<char, 32> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  return std::string(text.data(), end);
}

}  // namespace vimtak
