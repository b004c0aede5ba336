/*
 * Turns the command line into one SVG file. `run_plot` settles which operands are reports and
 * which names the picture, and `plot` then works in strict order: read all the reports, make sure
 * the target is none of them, draw, and replace the target. Problems travel as `tool::Result` or
 * `tool::Outcome` and become an exit status only in `plot` and `run_plot`.
 */
#include "plot/plot_command.h"

#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "plot/leg_drawing.h"
#include "plot/leg_picture.h"
#include "plot/report_encoding.h"
#include "plot/report_reader.h"
#include "tool/exit_status.h"
#include "tool/files.h"
#include "tool/messages.h"
#include "tool/options.h"

namespace vimtak::plot {
namespace {

constexpr std::string_view kOutputOption = "-o";
constexpr tool::OptionRule kOptions[] = {
    {kOutputOption, tool::ValueKind::Required, {}, false, "the picture's file name"},
};

constexpr tool::ToolInfo kInfo{
    "vimtak-plot", "usage: vimtak-plot [REPORT [SVG]] | REPORT... -o SVG\n",
    "  Draws the leg of a vimtak report as an SVG picture: the loaded and the\n"
    "  unloaded spring, its stresses coloured by the strength margin, the design.\n"
    "  Several reports with -o go on one sheet, one panel each, on the same scales.\n"
    "  REPORT      a report written by vimtak (default vimtak.out)\n"
    "  SVG         the picture (default REPORT with the extension .svg)\n"
    "  -o SVG      write the picture of every REPORT given to SVG\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n"};

std::string quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

// A problem with a line number reads "vimtak.out:12"; one whose line is 0 concerns no particular
// line and gives the file name alone.
std::string where(const std::filesystem::path& report, const ReportProblem& problem) {
  std::string place = report.string();
  if (problem.line > 0) place += ":" + std::to_string(problem.line);
  return place;
}

// Compares the files themselves, not their spelling, so "a.out", "./a.out" and a link to it are
// the same. An error, such as a picture that doesn't exist yet, yields false.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ignored;
  return std::filesystem::equivalent(a, b, ignored);
}

// The report's leg, or why it cannot be drawn.
tool::Result<LegReport> leg_of(const std::filesystem::path& report) {
  tool::Result<std::string> bytes =
      tool::read_file(report.string(), "the report " + quoted(report));
  if (!bytes) return bytes.outcome();
  ReportReading reading = read_report(*bytes);
  if (const auto* problem = std::get_if<ReportProblem>(&reading))
    return tool::Outcome::failed(where(report, *problem) + ": " + describe(*problem));
  return std::get<LegReport>(std::move(reading));
}

std::string sheet_title(std::size_t count) {
  return "Сравнение вариантов рессорной стойки шасси (" + std::to_string(count) + ")";
}

// A file name may hold bytes that aren't UTF-8, while the document must be UTF-8 throughout.
std::string panel_heading(const std::filesystem::path& report, const LegPicture& picture) {
  return valid_utf8(report.string()) + ": " + picture.summary;
}

int plot(const std::vector<std::filesystem::path>& reports, const std::filesystem::path& svg,
         bool sheet) {
  std::vector<LegPicture> pictures;
  // A bad report doesn't end the loop, so one run names all the bad ones. After the loop
  // `pictures` may then be shorter than `reports`, hence the return before anything pairs them by
  // index.
  bool drawable = true;
  for (const std::filesystem::path& report : reports) {
    const tool::Result<LegReport> leg = leg_of(report);
    if (leg) {
      pictures.push_back(picture_of(*leg));
    } else {
      tool::say_error(leg.outcome().message());
      drawable = false;
    }
  }
  if (!drawable) return tool::status(tool::ExitStatus::Failed);
  const bool to_standard_output = svg == "-";
  // Has to come before the write, which replaces the target. For "-" the test is skipped, as it
  // stands for standard output and not for a file of that name.
  for (const std::filesystem::path& report : reports) {
    if (!to_standard_output && same_file(report, svg))
      return tool::finish(
          tool::Outcome::failed("the picture " + quoted(svg) + " would overwrite the report"));
  }
  std::string document;
  if (sheet) {
    // Every report has given a picture by now, so index k means the same leg in both vectors.
    for (std::size_t k = 0; k < pictures.size(); ++k)
      pictures[k].heading = panel_heading(reports[k], pictures[k]);
    document = sheet_svg(pictures, sheet_title(pictures.size()));
  } else {
    document = leg_svg(pictures.front());
  }
  return tool::finish(tool::replace_file(svg.string(), document, "the picture " + quoted(svg)));
}

}  // namespace

// Works on a copy because `replace_extension` changes the path in place: "runs/a.out" gives
// "runs/a.svg", and a name without an extension gets one added. A report already ending in ".svg"
// maps to itself, which `plot` then refuses.
std::filesystem::path default_svg_path(const std::filesystem::path& report) {
  std::filesystem::path svg = report;
  return svg.replace_extension(".svg");
}

int run_plot(std::span<const std::string_view> arguments) {
  if (const auto answered = tool::answer_help_or_version(arguments, kInfo)) return *answered;
  const tool::Result<tool::ParsedCommandLine> parsed = tool::parse_options(arguments, kOptions);
  if (!parsed) return tool::refuse_command_line(kInfo, parsed.outcome().message());
  std::vector<std::filesystem::path> reports(parsed->operands.begin(), parsed->operands.end());
  // With -o all operands are reports, even when there are two. A single one is still drawn as a
  // lone leg under its own title, not as a sheet.
  if (const auto output = parsed->value(kOutputOption)) {
    if (reports.empty()) reports.emplace_back(kDefaultReport);
    return plot(reports, *output, reports.size() > 1);
  }
  if (reports.size() > 2) return tool::refuse_command_line(kInfo, "several reports need -o SVG");
  if (reports.empty()) reports.emplace_back(kDefaultReport);
  // Without -o a second operand is the picture. It's copied out before `pop_back` removes it,
  // which leaves `reports` with exactly one entry.
  const std::filesystem::path svg =
      reports.size() == 2 ? reports.back() : default_svg_path(reports.front());
  if (reports.size() == 2) reports.pop_back();
  return plot(reports, svg, false);
}

}  // namespace vimtak::plot
