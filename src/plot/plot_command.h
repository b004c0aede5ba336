// The command `vimtak-plot`: reads reports written by `vimtak` and draws the leg as
// an SVG picture.
//
//   vimtak-plot [REPORT [SVG]]      one leg; REPORT defaults to "vimtak.out" in the
//                                   current directory, SVG to REPORT with its
//                                   extension replaced by ".svg"
//   vimtak-plot REPORT... -o SVG    every report on one sheet, one panel each, on
//                                   the same scales and the same colour scale
//
// Every failure is one line on the error stream, beginning "vimtak-plot: ", and a
// non-zero status; every report that cannot be drawn is named. The picture is
// written only once every report has been read without fault, and is never left
// half written.
#pragma once

#include <filesystem>
#include <ostream>
#include <span>
#include <string_view>

namespace vimtak::plot {

// Exit statuses.
inline constexpr int kPlotted = 0;
inline constexpr int kFailed = 1;   // a report or the picture
inline constexpr int kMisused = 2;  // the command line

inline constexpr std::string_view kDefaultReport = "vimtak.out";

std::filesystem::path default_svg_path(const std::filesystem::path& report);

// `arguments` without the program's name.
int run_plot(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err);

}  // namespace vimtak::plot
