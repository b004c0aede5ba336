/*
 * Converts text with std::from_chars, which pays no heed to the locale, and accepts a text only
 * when the conversion uses it up to its last character.
 */
#include "sweep/number_reading.h"

#include <charconv>

namespace vimtak::sweep {
namespace {

template <typename Number>
std::optional<Number> whole_text_of(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12x" leaves `end` before the x, and a number too large for the type sets `error`; both give
  // nothing.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::uint64_t> read_whole_number(std::string_view text) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  if (text.size() > 1 && text.front() == '0') return std::nullopt;
  return whole_text_of<std::uint64_t>(text);
}

std::optional<double> read_result_number(std::string_view text) {
  return whole_text_of<double>(text);
}

}  // namespace vimtak::sweep
