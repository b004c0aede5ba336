// Numbers as the tools write them for people and programs alike.
#pragma once

#include <array>
#include <charconv>
#include <string>
#include <system_error>

namespace vimtak {

// The shortest decimal text that reads back to exactly `value`.
inline std::string shortest_text(double value) {
  std::array<char, 32> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  return std::string(text.data(), end);
}

// `value` with `decimals` digits after the point, rounded as printf's %.*f rounds it.
inline std::string fixed_text(double value, int decimals) {
  std::array<char, 400> digits{};  // room for the largest double in fixed notation
  const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                          std::chars_format::fixed, decimals);
  return error == std::errc() ? std::string(digits.data(), end) : std::string("0");
}

}  // namespace vimtak
