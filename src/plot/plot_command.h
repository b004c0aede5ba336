// The command `vimtak-plot`: reads reports written by `vimtak` and draws the leg as
// an SVG picture.
//
//   vimtak-plot [REPORT [SVG]]      one leg; REPORT defaults to "vimtak.out" in the
//                                   current directory, SVG to REPORT with its
//                                   extension replaced by ".svg"
//   vimtak-plot REPORT... -o SVG    every report on one sheet, one panel each, on
//                                   the same scales and the same colour scale
//
// SVG "-" is standard output. Every failure is one line on the error stream, beginning
// "vimtak-plot: ", and the tools' status for it (tool/exit_status.h: 1 for a report or
// the picture, 2 for the command line); every report that cannot be drawn is named.
// The picture is written only once every report has been read without fault, and is
// never left half written, also when a stop signal ends the plot (tool/tool_start.h).
#pragma once

#include <filesystem>
#include <span>
#include <string_view>

namespace vimtak::plot {

inline constexpr std::string_view kDefaultReport = "vimtak.out";

std::filesystem::path default_svg_path(const std::filesystem::path& report);

// `arguments` without the program's name; the exit status.
int run_plot(std::span<const std::string_view> arguments);

}  // namespace vimtak::plot
