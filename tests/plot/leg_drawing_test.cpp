#include "plot/leg_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "fixture_files.h"
#include "plot/report_labels.h"
#include "xml_tree.h"

namespace vimtak::plot {
namespace {

using testing::fixture_bytes;
using testing::parse_xml;
using testing::XmlElement;
using testing::XmlTree;

// Coordinates are written with two decimals.
constexpr double kWritten = 0.006;

struct Pair {
  double x;
  double y;
};

LegReport leg_from(const std::string& bytes) {
  const ReportReading reading = read_report(bytes);
  EXPECT_TRUE(std::holds_alternative<LegReport>(reading));
  return std::holds_alternative<LegReport>(reading) ? std::get<LegReport>(reading) : LegReport{};
}

XmlTree picture_of(const LegReport& leg) {
  XmlTree tree = parse_xml(leg_svg(leg));
  EXPECT_TRUE(tree.well_formed()) << tree.error;
  return tree;
}

std::vector<Pair> polyline_points(const XmlElement& polyline) {
  std::vector<Pair> points;
  std::istringstream text(polyline.attribute("points"));
  Pair p{};
  char comma = 0;
  while (text >> p.x >> comma >> p.y) points.push_back(p);
  return points;
}

const XmlElement& only(const std::vector<const XmlElement*>& elements) {
  EXPECT_EQ(elements.size(), 1u);
  static const XmlElement none;
  return elements.empty() ? none : *elements.front();
}

// The picture's own map from mm, x' = a + s x and y' = b - s y, taken from the two
// ends of the undeformed leg: the scale from their horizontal distance alone.
struct Mapping {
  double a;
  double b;
  double s;
  Pair to_picture(double x, double y) const { return {a + s * x, b - s * y}; }
};

Mapping mapping_of(const std::vector<Pair>& undeformed, const LegReport& leg) {
  const PointRow& wheel = leg.points.front();
  const PointRow& root = leg.points.back();
  const double s = (undeformed.front().x - undeformed.back().x) / (wheel.X0 - root.X0);
  return {undeformed.back().x - s * root.X0, undeformed.back().y + s * root.Y0, s};
}

class SmallLegPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    leg_ = leg_from(fixture_bytes("small.report"));
    svg_ = picture_of(leg_);
    undeformed_ = polyline_points(only(svg_.with_class("leg-undeformed")));
    deflected_ = polyline_points(only(svg_.with_class("leg-deflected")));
    ASSERT_EQ(undeformed_.size(), static_cast<std::size_t>(KT));
    map_ = mapping_of(undeformed_, leg_);
  }

  LegReport leg_;
  XmlTree svg_;
  std::vector<Pair> undeformed_;
  std::vector<Pair> deflected_;
  Mapping map_{};
};

void expect_at(Pair drawn, Pair expected, double tolerance) {
  EXPECT_NEAR(drawn.x, expected.x, tolerance);
  EXPECT_NEAR(drawn.y, expected.y, tolerance);
}

TEST_F(SmallLegPicture, PolylinesCarryTheTwelvePointsOfTheTableOnOneScale) {
  EXPECT_GT(map_.s, 0);
  ASSERT_EQ(deflected_.size(), static_cast<std::size_t>(KT));
  for (int i = 0; i < KT; ++i) {
    SCOPED_TRACE("point " + std::to_string(i + 1));
    const PointRow& row = leg_.points[i];
    expect_at(undeformed_[i], map_.to_picture(row.X0, row.Y0), kWritten);
    expect_at(deflected_[i], map_.to_picture(row.X, row.Y), kWritten);
  }
  EXPECT_EQ(only(svg_.with_class("leg-undeformed")).attribute("stroke-dasharray").empty(), false);
  EXPECT_EQ(only(svg_.with_class("leg-deflected")).attribute("stroke-dasharray"), "");
}

// Each tick label of the axes stands at the grid value it names.
TEST_F(SmallLegPicture, AxisLabelsNameTheMillimetresWhereTheyStand) {
  int x_ticks = 0;
  int y_ticks = 0;
  for (const XmlElement* tick : svg_.inside_class("axis-ticks")) {
    const double mm = std::stod(tick->text);
    if (tick->attribute("text-anchor") == "middle") {
      EXPECT_NEAR(tick->number("x"), map_.to_picture(mm, 0).x, kWritten) << tick->text;
      ++x_ticks;
    } else {
      EXPECT_NEAR(tick->number("y"), map_.to_picture(0, mm).y, 6) << tick->text;
      ++y_ticks;
    }
  }
  EXPECT_GE(x_ticks, 3);
  EXPECT_GE(y_ticks, 3);
}

struct Colour {
  double red;
  double green;
  double blue;
};

Colour colour_of(const std::string& hex) {
  const long value = std::strtol(hex.c_str() + 1, nullptr, 16);
  EXPECT_EQ(hex.size(), 7u) << hex;
  return {static_cast<double>((value >> 16) & 0xFF), static_cast<double>((value >> 8) & 0xFF),
          static_cast<double>(value & 0xFF)};
}

// The colour the legend shows at `fraction` of its height: its gradient's stops,
// linear between them.
Colour legend_colour(const XmlTree& svg, double fraction) {
  std::vector<std::pair<double, Colour>> stops;
  for (const XmlElement* stop : svg.named("stop"))
    stops.emplace_back(stop->number("offset"), colour_of(stop->attribute("stop-color")));
  EXPECT_GE(stops.size(), 2u);
  std::size_t upper = 1;
  while (upper + 1 < stops.size() && stops[upper].first < fraction) ++upper;
  const auto& [a_at, a] = stops[upper - 1];
  const auto& [b_at, b] = stops[upper];
  const double f = (fraction - a_at) / (b_at - a_at);
  return {a.red + (b.red - a.red) * f, a.green + (b.green - a.green) * f,
          a.blue + (b.blue - a.blue) * f};
}

// The larger |Smax| of the ends of segments 2 to 11 in small.report; segment 2 ends
// at point 3, whose Smax is -70.5.
const double kSegmentStress[] = {70.5, 81.9, 91.3, 98.8, 120.0, 120.0, 101.2, 99.0, 97.6, 98.1};

TEST_F(SmallLegPicture, SegmentsTakeTheLegendsColourOfTheirLargerSmax) {
  std::vector<double> ticks;
  for (const XmlElement* tick : svg_.with_class("legend-tick"))
    ticks.push_back(std::stod(tick->text));
  ASSERT_FALSE(ticks.empty());
  const double low = *std::min_element(ticks.begin(), ticks.end());
  const double high = *std::max_element(ticks.begin(), ticks.end());
  // From 0 to the first tick at or above the largest stress, 120.0.
  ASSERT_GE(ticks.size(), 3u);
  std::sort(ticks.begin(), ticks.end());
  EXPECT_EQ(low, 0);
  EXPECT_GE(high, 120.0);
  EXPECT_LT(ticks[ticks.size() - 2], 120.0);

  const auto segments = svg_.with_class("segment");
  ASSERT_EQ(segments.size(), std::size(kSegmentStress));
  for (std::size_t k = 0; k < segments.size(); ++k) {
    const int I = static_cast<int>(k) + 2;
    SCOPED_TRACE("segment " + std::to_string(I));
    const XmlElement& segment = *segments[k];
    expect_at({segment.number("x1"), segment.number("y1")}, deflected_[I - 1], kWritten);
    expect_at({segment.number("x2"), segment.number("y2")}, deflected_[I], kWritten);
    const Colour drawn = colour_of(segment.attribute("stroke"));
    const Colour expected = legend_colour(svg_, kSegmentStress[k] / high);
    EXPECT_NEAR(drawn.red, expected.red, 1);
    EXPECT_NEAR(drawn.green, expected.green, 1);
    EXPECT_NEAR(drawn.blue, expected.blue, 1);
    const auto titles = svg_.children(segment);
    ASSERT_EQ(titles.size(), 1u);
    std::ostringstream stress;
    stress.setf(std::ios::fixed);
    stress.precision(1);
    stress << kSegmentStress[k];
    EXPECT_NE(titles[0]->text.find(stress.str() + " кг/мм²"), std::string::npos) << titles[0]->text;
  }
}

TEST_F(SmallLegPicture, NumbersThePointsOneToTwelveBesideThem) {
  const auto numbers = svg_.inside_class("point-numbers");
  ASSERT_EQ(numbers.size(), static_cast<std::size_t>(KT));
  for (int i = 0; i < KT; ++i) {
    SCOPED_TRACE("point " + std::to_string(i + 1));
    EXPECT_EQ(numbers[i]->text, std::to_string(i + 1));
    const Pair at{numbers[i]->number("x"), numbers[i]->number("y")};
    const auto distance = [&](const Pair& p) { return std::hypot(p.x - at.x, p.y - at.y); };
    EXPECT_LT(distance(deflected_[i]), 32);
    for (int j = 0; j < KT; ++j) {
      if (j != i) {
        EXPECT_LT(distance(deflected_[i]), distance(deflected_[j])) << "nearer to point " << j + 1;
      }
    }
  }
}

TEST_F(SmallLegPicture, DrawsTheAxleAtPointOneAndTheClampAtTheRoot) {
  const XmlElement& axle = only(svg_.with_class("axle"));
  expect_at({axle.number("cx"), axle.number("cy")}, deflected_.front(), kWritten);
  const XmlElement& unloaded_axle = only(svg_.with_class("axle-undeformed"));
  expect_at({unloaded_axle.number("cx"), unloaded_axle.number("cy")}, undeformed_.front(),
            kWritten);
  const Pair root = deflected_.back();
  const auto hatches = svg_.inside_class("clamp");
  ASSERT_GE(hatches.size(), 5u);
  for (const XmlElement* hatch : hatches) {
    EXPECT_NEAR(hatch->number("x1"), root.x, kWritten);
    EXPECT_LT(hatch->number("x2"), root.x);  // on the fuselage's side
    EXPECT_NEAR(hatch->number("y1"), root.y, 40);
  }
}

std::string all_text(const XmlTree& svg) {
  std::string text;
  for (const XmlElement& element : svg.elements) text += element.text + "\n";
  return text;
}

TEST_F(SmallLegPicture, TitleAndCaptionCarryTheDesignValues) {
  const std::string text = all_text(svg_);
  for (const char* piece : {"Pymax = 612 кг", "ny = 2.85", "Smax = 120.0 кг/мм²",
                            "прочности η = 0.74", "масса рессоры 3.40 кг"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece;
  const XmlElement& title = *svg_.named("title").front();
  EXPECT_EQ(title.parent, 0);
  EXPECT_NE(title.text.find("Pymax = 612 кг"), std::string::npos);
}

// Every coordinate of every element lies on the canvas.
void expect_on_canvas(const XmlTree& svg) {
  const XmlElement& root = svg.elements.front();
  const double width = root.number("width");
  const double height = root.number("height");
  for (const XmlElement& element : svg.elements) {
    for (const char* key : {"x", "x1", "x2", "cx"}) {
      if (!element.attribute(key).empty() && element.attribute(key).back() != '%') {
        EXPECT_GE(element.number(key), 0) << element.name << " " << key;
        EXPECT_LE(element.number(key), width) << element.name << " " << key;
      }
    }
    for (const char* key : {"y", "y1", "y2", "cy"}) {
      if (!element.attribute(key).empty()) {
        EXPECT_GE(element.number(key), 0) << element.name << " " << key;
        EXPECT_LE(element.number(key), height) << element.name << " " << key;
      }
    }
    for (const Pair& p : polyline_points(element)) {
      EXPECT_TRUE(p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height) << element.name;
    }
  }
}

struct PictureCase {
  const char* name;
  const char* fixture;
  bool with_warning;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
  *os << c.name;
}

class LegPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(LegPictures, AreWellFormedOnTheCanvasAndWarnWhenTheReportDoes) {
  std::string bytes = fixture_bytes(GetParam().fixture);
  if (GetParam().with_warning) bytes.insert(0, std::string(label::kWarning.view()) + "\r\n");
  const LegReport leg = leg_from(bytes);
  ASSERT_EQ(leg.warning, GetParam().with_warning);
  const XmlTree svg = picture_of(leg);
  ASSERT_FALSE(svg.elements.empty());
  EXPECT_EQ(svg.elements.front().name, "svg");
  expect_on_canvas(svg);
  const bool warns =
      all_text(svg).find("увеличить площади поперечных сечений рессоры") != std::string::npos;
  EXPECT_EQ(warns, GetParam().with_warning);
}

INSTANTIATE_TEST_SUITE_P(LegDrawing, LegPictures,
                         ::testing::Values(PictureCase{"small", "small.report", false},
                                           PictureCase{"small_warned", "small.report", true},
                                           PictureCase{"typical", "typical.report", false}),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vimtak::plot
