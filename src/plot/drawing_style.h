// What every picture of the tools shares: its font and the inks of its text and grid.
#pragma once

#include <string_view>

namespace vimtak::plot {

inline constexpr std::string_view kFont = "DejaVu Sans, Verdana, Arial, sans-serif";
inline constexpr std::string_view kInk = "#222222";
inline constexpr std::string_view kGridColour = "#e4e4e4";

}  // namespace vimtak::plot
