#include "check/check_picture.h"

#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <variant>

#include "core/report_file.h"
#include "output/report.h"
#include "plot/leg_drawing.h"
#include "plot/leg_picture.h"
#include "plot/report_reader.h"

namespace vimtak::check {
namespace {

constexpr int kSamplesPerSegment = 16;

// The bytes of vimtak.out for the method's record: written by the program's own
// report writer into a file held in memory.
std::optional<std::string> report_bytes(const CALCSTATE& method) {
  const int fd = ::memfd_create("vimtak.out", MFD_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> bytes;
  {
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    ReportFile out;
    if (out.create(path.c_str()) == 0) {
      CALCSTATE s = method;
      OUT1(s, out);
      write_credit_lines(out);
      out.close();
      bytes.emplace();
      char block[4096];
      for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, block, sizeof block, at);
        if (n <= 0) break;
        bytes->append(block, static_cast<std::size_t>(n));
        at += n;
      }
    }
  }
  ::close(fd);
  return bytes;
}

}  // namespace

std::optional<std::string> check_svg(const CheckReport& report) {
  if (report.run.ending == Ending::FoldOver || !report.exact_solution) return std::nullopt;
  const std::optional<std::string> bytes = report_bytes(report.run.method);
  if (!bytes) return std::nullopt;
  const plot::ReportReading reading = plot::read_report(*bytes);
  const auto* leg = std::get_if<plot::LegReport>(&reading);
  if (leg == nullptr) return std::nullopt;
  plot::LegPicture picture = plot::picture_of(*leg);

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
