#include "check/check_picture.h"

#include <string>
#include <variant>

#include "core/report_sink.h"
#include "output/report.h"
#include "plot/leg_drawing.h"
#include "plot/leg_picture.h"
#include "plot/report_reader.h"

namespace vimtak::check {
namespace {

constexpr int kSamplesPerSegment = 16;

// The bytes of vimtak.out for the method's record, written by the program's own
// report writer into memory.
std::string report_bytes(const CALCSTATE& method) {
  CALCSTATE s = method;
  ReportText out;
  OUT1(s, out);
  write_credit_lines(out);
  return out.bytes();
}

}  // namespace

std::optional<std::string> check_svg(const CheckReport& report) {
  if (report.run.ending == Ending::FoldOver || !report.exact_solution) return std::nullopt;
  const plot::ReportReading reading = plot::read_report(report_bytes(report.run.method));
  const auto* leg = std::get_if<plot::LegReport>(&reading);
  if (leg == nullptr) return std::nullopt;
  plot::LegPicture picture =
      plot::picture_of(*leg, report.run.ending == Ending::NotConverged ? plot::SearchEnd::GaveUp
                                                                       : plot::SearchEnd::Accepted);

  const ExactBeam beam(beam_of(report.run.model));
  plot::Overlay exact;
  exact.name = "точная упругая линия";
  exact.style = {"#0b4fd6", 2.5, "4 3"};
  for (const auto& point : beam.sample(*report.exact_solution, kSamplesPerSegment))
    exact.points.push_back({point[0] * 10, point[1] * 10});  // cm -> mm
  picture.overlays.push_back(std::move(exact));
  return plot::leg_svg(picture);
}

}  // namespace vimtak::check
