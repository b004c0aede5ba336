// The wheel load's label stands where nothing drawn crosses it, over designs of every
// material, named and drawn at random: each design's report is written by the
// program's own stages and report writer into memory, read by the plot's reader and
// drawn, and the label's box, measured in the font the picture names first, is held
// against every line, polyline, polygon and circle of its panel and against the
// point numbers. The light grid behind the drawing is left out: every text of the
// picture stands on it.
#include <gtest/gtest.h>

#include <cfenv>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/method_run.h"
#include "core/report_sink.h"
#include "core/run_error.h"
#include "drawn_geometry.h"
#include "fixture_files.h"
#include "output/report.h"
#include "plot/leg_drawing.h"
#include "plot/leg_picture.h"
#include "plot/report_reader.h"
#include "xml_tree.h"

namespace vimtak::plot {
namespace {

using testing::Box;
using testing::XmlElement;
using testing::XmlTree;

// The report vimtak writes for the answers, or nothing when it writes no point table
// (the spring folds over) or stops with a run-time error.
std::optional<std::string> report_of(const DesignAnswers& answers) {
  std::feclearexcept(FE_ALL_EXCEPT);
  MethodRun run = run_method_stages(answers, {});
  settle_floating_point();
  if (std::fetestexcept(kStoppingExceptions) != 0 || run.ending == Ending::FoldOver)
    return std::nullopt;
  ReportText out;
  OUT1(run.method, out);
  write_credit_lines(out);
  return out.bytes();
}

std::string answers_text(const DesignAnswers& a) {
  return "prpos=" + std::to_string(a.prpos) + " gs=" + std::to_string(a.gs) +
         " skr=" + std::to_string(a.skr) + " po=" + std::to_string(a.po) +
         " parmat=" + std::to_string(a.parmat) + " deln=" + std::to_string(a.deln) +
         " delk=" + std::to_string(a.delk) + " bn=" + std::to_string(a.bn) +
         " bk=" + std::to_string(a.bk);
}

// Every wheel load label of the picture against its panel's drawing.
void expect_labels_clear(const XmlTree& svg) {
  ASSERT_TRUE(svg.well_formed()) << svg.error;
  const auto labels = svg.with_class("wheel-load-label");
  ASSERT_FALSE(labels.empty());
  for (const XmlElement* label : labels) {
    SCOPED_TRACE(label->text);
    const std::optional<Box> box = testing::text_box(svg, *label);
    ASSERT_TRUE(box) << "a character outside the font table";
    const XmlElement* panel = testing::ancestor_with_class(svg, *label, "panel");
    ASSERT_NE(panel, nullptr);
    const auto pieces = testing::drawn_pieces(svg, *panel, "grid");
    ASSERT_GT(pieces.size(), 40u);
    for (const testing::DrawnPiece& piece : pieces) {
      EXPECT_GT(testing::distance(*box, piece), piece.reach)
          << piece.what << " from " << piece.x1 << "," << piece.y1 << " to " << piece.x2 << ","
          << piece.y2 << " meets the label's box " << box->left << "," << box->top << " - "
          << box->right << "," << box->bottom;
    }
    for (const XmlElement* number : svg.with_class_within(*panel, "point-numbers")) {
      for (const XmlElement* text : svg.children(*number)) {
        const std::optional<Box> number_box = testing::text_box(svg, *text);
        ASSERT_TRUE(number_box);
        EXPECT_FALSE(testing::overlap(*box, *number_box)) << "point number " << text->text;
      }
    }
    // Within the grid's frame.
    bool framed = false;
    for (const XmlElement* rect : svg.children(*panel)) {
      if (rect->name != "rect" || rect->attribute("fill") != "none") continue;
      framed = true;
      EXPECT_GE(box->left, rect->number("x"));
      EXPECT_GE(box->top, rect->number("y"));
      EXPECT_LE(box->right, rect->number("x") + rect->number("width"));
      EXPECT_LE(box->bottom, rect->number("y") + rect->number("height"));
    }
    EXPECT_TRUE(framed);
  }
}

XmlTree picture_of_report(const std::string& bytes) {
  const ReportReading reading = read_report(bytes);
  EXPECT_TRUE(std::holds_alternative<LegReport>(reading));
  if (!std::holds_alternative<LegReport>(reading)) return {};
  return testing::parse_xml(leg_svg(std::get<LegReport>(reading)));
}

struct NamedDesign {
  const char* what;
  DesignAnswers answers;
};

// Designs whose label the unloaded leg crossed beside the arrow's tail, and others
// of every material and both landing cases.
const NamedDesign kNamedDesigns[] = {
    {"750 kg, aluminium alloy 40/20 mm, 80/40 mm", {1, 750, 10, 2, 2, 40, 20, 80, 40}},
    {"750 kg, carbon fibre 40/12 mm, 80/30 mm", {1, 750, 10, 2, 4, 40, 12, 80, 30}},
    {"750 kg, carbon fibre 30/20 mm, 80/40 mm", {1, 750, 10, 2, 4, 30, 20, 80, 40}},
    {"450 kg, titanium 40/12 mm, 60/40 mm", {1, 450, 10, 2, 1, 40, 12, 60, 40}},
    {"450 kg, steel 30/12 mm, 40/40 mm", {1, 450, 10, 2, 3, 30, 12, 40, 40}},
    {"600 kg, steel 20/12 mm, 60/40 mm (the typical run)", {1, 600, 10, 2, 3, 20, 12, 60, 40}},
    {"600 kg, steel, maximum work", {0, 600, 10, 2, 3, 20, 12, 60, 40}},
    {"900 kg, glass fibre 50/25 mm, 100/60 mm", {1, 900, 12, 3, 5, 50, 25, 100, 60}},
    {"500 kg, basalt fibre 40/20 mm, 70/50 mm", {1, 500, 9, 2.5, 6, 40, 20, 70, 50}},
    {"600 kg, steel 0.5 kg/cm², not converged", {1, 600, 10, 0.5, 3, 20, 12, 60, 40}},
};

TEST(WheelLoadLabel, NoLineCrossesItInTheNamedDesigns) {
  for (const NamedDesign& design : kNamedDesigns) {
    SCOPED_TRACE(design.what);
    const std::optional<std::string> report = report_of(design.answers);
    ASSERT_TRUE(report) << "no point table";
    expect_labels_clear(picture_of_report(*report));
  }
}

TEST(WheelLoadLabel, NoLineCrossesItInTheTestsReports) {
  for (const char* name : {"small.report", "typical.report"}) {
    SCOPED_TRACE(name);
    expect_labels_clear(picture_of_report(testing::fixture_bytes(name)));
  }
}

// On a sheet each panel's label keeps clear of its own panel's drawing.
TEST(WheelLoadLabel, NoLineCrossesItOnASheet) {
  std::vector<LegPicture> pictures;
  for (const NamedDesign& design : kNamedDesigns) {
    const std::optional<std::string> report = report_of(design.answers);
    ASSERT_TRUE(report) << design.what;
    pictures.push_back(picture_of(std::get<LegReport>(read_report(*report))));
    pictures.back().heading = design.what;
  }
  const XmlTree sheet = testing::parse_xml(sheet_svg(pictures, "Сравнение"));
  ASSERT_EQ(sheet.with_class("wheel-load-label").size(), pictures.size());
  expect_labels_clear(sheet);
}

// An overlay is a drawn line too: one through the label's first place beside the
// arrow's tail moves it.
TEST(WheelLoadLabel, NoOverlayCrossesIt) {
  LegPicture picture =
      picture_of(std::get<LegReport>(read_report(testing::fixture_bytes("small.report"))));
  const MmPoint axle = picture.deflected[0];
  Overlay lines{"линии", {}, {"#7b3294", 2, ""}};
  // A zigzag left of the arrow over the height of its tail.
  for (int k = 0; k <= 12; ++k)
    lines.points.push_back({axle.x - 10 - 20.0 * (k % 2 == 0 ? 0 : 10), axle.y - 40 - 6.0 * k});
  picture.overlays.push_back(lines);
  const XmlTree svg = testing::parse_xml(leg_svg(picture));
  expect_labels_clear(svg);
}

// A point number is drawn too. The leg bent by hand so that points 2 and 3 stand
// about the arrow's tail, on a lattice over the label's first places (point 3 to the
// left or right of point 2 at its height): wherever a number stands, the label keeps
// clear of it. (No leg of 20,000 designs drawn at random brought a number there.)
TEST(WheelLoadLabel, NoPointNumberUnderIt) {
  const LegPicture small =
      picture_of(std::get<LegReport>(read_report(testing::fixture_bytes("small.report"))));
  const MmPoint axle = small.deflected[0];
  int drawn = 0;
  for (double dx = -24; dx <= 24; dx += 4) {
    for (double dy = -130; dy <= 0; dy += 3) {
      for (const double beside : {-80.0, -40.0, 40.0, 80.0}) {
        LegPicture picture = small;
        picture.deflected[1] = {axle.x + dx, axle.y + dy};
        picture.deflected[2] = {axle.x + dx + beside, axle.y + dy};
        SCOPED_TRACE("point 2 at " + std::to_string(dx) + ", " + std::to_string(dy) +
                     " mm from the axle, point 3 " + std::to_string(beside) + " mm beside it");
        expect_labels_clear(testing::parse_xml(leg_svg(picture)));
        ++drawn;
        if (::testing::Test::HasFailure()) return;  // one picture's failures are enough to read
      }
    }
  }
  EXPECT_EQ(drawn, 13 * 44 * 4);
}

// Designs drawn at random over the dialog's ranges, every material and both landing
// cases; those that fold over have no picture.
TEST(WheelLoadLabel, NoLineCrossesItInRandomDesigns) {
  std::mt19937 random(25);
  const auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  int drawn = 0;
  for (int k = 0; k < 400; ++k) {
    DesignAnswers a;
    a.prpos = static_cast<std::int16_t>(uniform(0, 1) < 0.8 ? 1 : 0);
    a.gs = uniform(250, 1500);
    a.skr = uniform(6, 20);
    a.po = uniform(0.5, 5);
    a.parmat = static_cast<std::int16_t>(1 + static_cast<int>(uniform(0, 6)) % 6);
    a.deln = uniform(10, 60);
    a.delk = uniform(5, a.deln);
    a.bn = uniform(30, 120);
    a.bk = uniform(20, a.bn);
    const std::optional<std::string> report = report_of(a);
    if (!report) continue;
    SCOPED_TRACE(answers_text(a));
    expect_labels_clear(picture_of_report(*report));
    ++drawn;
    if (::testing::Test::HasFailure()) break;  // one design's failures are enough to read
  }
  EXPECT_GT(drawn, 150);
}

}  // namespace
}  // namespace vimtak::plot
