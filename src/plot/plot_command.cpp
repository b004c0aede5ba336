#include "plot/plot_command.h"

#include <optional>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "core/version.h"
#include "plot/leg_drawing.h"
#include "plot/leg_picture.h"
#include "plot/plot_files.h"
#include "plot/report_encoding.h"
#include "plot/report_reader.h"

namespace vimtak::plot {
namespace {

constexpr std::string_view kUsage = "usage: vimtak-plot [REPORT [SVG]] | REPORT... -o SVG";
constexpr std::string_view kHelp =
    "  Draws the leg of a vimtak report as an SVG picture: the loaded and the\n"
    "  unloaded spring, its stresses coloured by the strength margin, the design.\n"
    "  Several reports with -o go on one sheet, one panel each, on the same scales.\n"
    "  REPORT      a report written by vimtak (default vimtak.out)\n"
    "  SVG         the picture (default REPORT with the extension .svg)\n"
    "  -o SVG      write the picture of every REPORT given to SVG\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n";

int fail(std::ostream& err, const std::string& message) {
  err << "vimtak-plot: " << message << '\n';
  return kFailed;
}

int misused(std::ostream& err, const std::string& message) {
  err << "vimtak-plot: " << message << '\n' << kUsage << '\n';
  return kMisused;
}

std::string quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

std::string where(const std::filesystem::path& report, const ReportProblem& problem) {
  std::string place = report.string();
  if (problem.line > 0) place += ":" + std::to_string(problem.line);
  return place;
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ignored;
  return std::filesystem::equivalent(a, b, ignored);
}

// The report's leg, or nothing when it cannot be drawn (said on `err`).
std::optional<LegReport> leg_of(const std::filesystem::path& report, std::ostream& err) {
  auto bytes = read_whole_file(report);
  if (const auto* failure = std::get_if<IoFailure>(&bytes)) {
    fail(err, "cannot read the report " + quoted(report) + ": " + failure->reason);
    return std::nullopt;
  }
  ReportReading reading = read_report(std::get<std::string>(bytes));
  if (const auto* problem = std::get_if<ReportProblem>(&reading)) {
    fail(err, where(report, *problem) + ": " + describe(*problem));
    return std::nullopt;
  }
  return std::get<LegReport>(std::move(reading));
}

std::string sheet_title(std::size_t count) {
  return "Сравнение вариантов рессорной стойки шасси (" + std::to_string(count) + ")";
}

std::string panel_heading(const std::filesystem::path& report, const LegPicture& picture) {
  return valid_utf8(report.string()) + ": Pymax = " + picture.load_printed + " кг";
}

int plot(const std::vector<std::filesystem::path>& reports, const std::filesystem::path& svg,
         bool sheet, std::ostream& err) {
  std::vector<LegPicture> pictures;
  bool drawable = true;
  for (const std::filesystem::path& report : reports) {
    const auto leg = leg_of(report, err);
    drawable = drawable && leg.has_value();
    if (leg) pictures.push_back(picture_of(*leg));
  }
  if (!drawable) return kFailed;
  for (const std::filesystem::path& report : reports) {
    if (same_file(report, svg))
      return fail(err, "the picture " + quoted(svg) + " would overwrite the report");
  }
  std::string document;
  if (sheet) {
    for (std::size_t k = 0; k < pictures.size(); ++k)
      pictures[k].heading = panel_heading(reports[k], pictures[k]);
    document = sheet_svg(pictures, sheet_title(pictures.size()));
  } else {
    document = leg_svg(pictures.front());
  }
  if (const auto failure = write_whole_file(svg, document))
    return fail(err, "cannot write the picture " + quoted(svg) + ": " + failure->reason);
  return kPlotted;
}

}  // namespace

std::filesystem::path default_svg_path(const std::filesystem::path& report) {
  std::filesystem::path svg = report;
  return svg.replace_extension(".svg");
}

int run_plot(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err) {
  for (std::string_view argument : arguments) {
    if (argument == "-h" || argument == "--help") {
      out << kUsage << '\n' << kHelp;
      return kPlotted;
    }
    if (argument == "--version") {
      out << "vimtak-plot " << kVersion << '\n';
      return kPlotted;
    }
  }
  std::vector<std::filesystem::path> reports;
  std::optional<std::filesystem::path> output;
  bool options_end = false;
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string_view argument = arguments[k];
    if (!options_end && argument == "--") {
      options_end = true;
    } else if (!options_end && argument == "-o") {
      if (output) return misused(err, "-o given twice");
      if (k + 1 == arguments.size()) return misused(err, "-o needs the picture's file name");
      output = std::filesystem::path(arguments[++k]);
    } else if (!options_end && argument.size() > 1 && argument.front() == '-') {
      return misused(err, "unknown option \"" + std::string(argument) + "\"");
    } else {
      reports.emplace_back(argument);
    }
  }
  if (output) {
    if (reports.empty()) reports.emplace_back(kDefaultReport);
    return plot(reports, *output, reports.size() > 1, err);
  }
  if (reports.size() > 2) return misused(err, "several reports need -o SVG");
  if (reports.empty()) reports.emplace_back(kDefaultReport);
  const std::filesystem::path svg =
      reports.size() == 2 ? reports.back() : default_svg_path(reports.front());
  if (reports.size() == 2) reports.pop_back();
  return plot(reports, svg, false, err);
}

}  // namespace vimtak::plot
