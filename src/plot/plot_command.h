// The command `vimtak-plot [REPORT [SVG]]`: reads a report written by `vimtak` and
// writes the picture of the leg as SVG.
//
// REPORT defaults to "vimtak.out" in the current directory, SVG to REPORT with its
// extension replaced by ".svg". Every failure is one line on the error stream,
// beginning "vimtak-plot: ", and a non-zero status; the picture is written only once
// the report has been read without fault, and is never left half written.
#pragma once

#include <filesystem>
#include <ostream>
#include <span>
#include <string_view>

namespace vimtak::plot {

// Exit statuses.
inline constexpr int kPlotted = 0;
inline constexpr int kFailed = 1;   // the report or the picture
inline constexpr int kMisused = 2;  // the command line

inline constexpr std::string_view kDefaultReport = "vimtak.out";

std::filesystem::path default_svg_path(const std::filesystem::path& report);

// `arguments` without the program's name.
int run_plot(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err);

}  // namespace vimtak::plot
