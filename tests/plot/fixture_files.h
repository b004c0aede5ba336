// The report files under fixtures/, read whole for the tests.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace vimtak::plot::testing {

inline std::string fixture_path(std::string_view name) {
  return std::string(VIMTAK_PLOT_FIXTURES) + "/" + std::string(name);
}

inline std::string fixture_bytes(std::string_view name) {
  std::ifstream file(fixture_path(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace vimtak::plot::testing
