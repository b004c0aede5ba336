#include "plot/plot_command.h"

#include <string>
#include <system_error>
#include <variant>

#include "plot/leg_drawing.h"
#include "plot/plot_files.h"
#include "plot/report_reader.h"

namespace vimtak::plot {
namespace {

constexpr std::string_view kUsage = "usage: vimtak-plot [REPORT [SVG]]";

int fail(std::ostream& err, const std::string& message) {
  err << "vimtak-plot: " << message << '\n';
  return kFailed;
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

int plot(const std::filesystem::path& report, const std::filesystem::path& svg, std::ostream& err) {
  auto bytes = read_whole_file(report);
  if (const auto* failure = std::get_if<IoFailure>(&bytes))
    return fail(err, "cannot read the report " + quoted(report) + ": " + failure->reason);
  const ReportReading reading = read_report(std::get<std::string>(bytes));
  if (const auto* problem = std::get_if<ReportProblem>(&reading))
    return fail(err, where(report, *problem) + ": " + describe(*problem));
  if (same_file(report, svg))
    return fail(err, "the picture " + quoted(svg) + " would overwrite the report");
  if (const auto failure = write_whole_file(svg, leg_svg(std::get<LegReport>(reading))))
    return fail(err, "cannot write the picture " + quoted(svg) + ": " + failure->reason);
  return kPlotted;
}

}  // namespace

std::filesystem::path default_svg_path(const std::filesystem::path& report) {
  std::filesystem::path svg = report;
  return svg.replace_extension(".svg");
}

int run_plot(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err) {
  if (arguments.size() == 1 && (arguments[0] == "-h" || arguments[0] == "--help")) {
    out << kUsage << '\n';
    return kPlotted;
  }
  if (arguments.size() > 2) {
    err << kUsage << '\n';
    return kMisused;
  }
  const std::filesystem::path report(arguments.empty() ? kDefaultReport : arguments[0]);
  const std::filesystem::path svg =
      arguments.size() == 2 ? std::filesystem::path(arguments[1]) : default_svg_path(report);
  return plot(report, svg, err);
}

}  // namespace vimtak::plot
