#include "plot/leg_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "drawn_geometry.h"
#include "fixture_files.h"
#include "plot/leg_picture.h"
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

XmlTree svg_of(const LegReport& leg) {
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
    svg_ = svg_of(leg_);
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

// The allowable stress of steel, the material of small.report and typical.report:
// its ultimate strength 120 kg/mm² over the safety factor 1.5.
constexpr double kSteelAllowable = 120.0 / 1.5;

struct LegendScale {
  double bar_top = 0;
  double bar_height = 0;
  std::vector<std::pair<double, double>> stress_ticks;  // kg/mm², y
  // The fraction of the bar's height, from its bottom, at picture height `y`.
  double fraction_at(double y) const { return (bar_top + bar_height - y) / bar_height; }
};

LegendScale legend_scale(const XmlTree& svg) {
  LegendScale scale;
  for (const XmlElement* rect : svg.named("rect")) {
    if (rect->attribute("fill") == "url(#stress-scale)") {
      scale.bar_top = rect->number("y");
      scale.bar_height = rect->number("height");
    }
  }
  EXPECT_GT(scale.bar_height, 0);
  // The k-th kg/mm² label names the k-th mark beside the bar.
  const auto labels = svg.with_class("legend-stress");
  const auto marks = svg.with_class("legend-mark");
  EXPECT_EQ(labels.size(), marks.size());
  for (std::size_t k = 0; k < std::min(labels.size(), marks.size()); ++k) {
    EXPECT_NEAR(labels[k]->number("y"), marks[k]->number("y1"), 6);
    scale.stress_ticks.emplace_back(std::stod(labels[k]->text), marks[k]->number("y1"));
  }
  return scale;
}

// Where the legend puts `stress`: its kg/mm² ticks, each the double of the one below
// at equal distances (a logarithmic scale), interpolated in the logarithm.
double legend_y(const LegendScale& scale, double stress) {
  const auto& ticks = scale.stress_ticks;
  EXPECT_GE(ticks.size(), 3u);
  for (std::size_t k = 1; k < ticks.size(); ++k) {
    EXPECT_NEAR(ticks[k].first, 2 * ticks[k - 1].first, 0.051);
    EXPECT_NEAR(ticks[k].second - ticks[k - 1].second, ticks[1].second - ticks[0].second, 0.02);
  }
  const double per_doubling = ticks[1].second - ticks[0].second;
  return ticks[0].second + std::log2(stress / ticks[0].first) * per_doubling;
}

std::vector<std::string> segment_colours(const XmlTree& svg) {
  std::vector<std::string> colours;
  for (const XmlElement* segment : svg.with_class("segment"))
    colours.push_back(segment->attribute("stroke"));
  return colours;
}

TEST_F(SmallLegPicture, SegmentsTakeTheLegendsColourOfTheirLargerSmax) {
  const LegendScale scale = legend_scale(svg_);
  const auto segments = svg_.with_class("segment");
  ASSERT_EQ(segments.size(), std::size(kSegmentStress));
  for (std::size_t k = 0; k < segments.size(); ++k) {
    const int I = static_cast<int>(k) + 2;
    SCOPED_TRACE("segment " + std::to_string(I));
    const XmlElement& segment = *segments[k];
    expect_at({segment.number("x1"), segment.number("y1")}, deflected_[I - 1], kWritten);
    expect_at({segment.number("x2"), segment.number("y2")}, deflected_[I], kWritten);
    const Colour drawn = colour_of(segment.attribute("stroke"));
    const double fraction = scale.fraction_at(legend_y(scale, kSegmentStress[k]));
    const Colour expected = legend_colour(svg_, fraction);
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
    std::ostringstream margin;
    margin.setf(std::ios::fixed);
    margin.precision(2);
    margin << kSteelAllowable / kSegmentStress[k];
    EXPECT_NE(titles[0]->text.find("η = [σ]/|Smax| = " + margin.str()), std::string::npos)
        << titles[0]->text;
  }
}

// The allowable stress is marked where the legend's kg/mm² scale has it, and there
// the colours break: the cool side below, the warm side above.
TEST_F(SmallLegPicture, MarksTheAllowableStressOnTheLegend) {
  const LegendScale scale = legend_scale(svg_);
  const XmlElement& mark = only(svg_.with_class("legend-allowable"));
  EXPECT_NEAR(mark.number("y1"), legend_y(scale, kSteelAllowable), 0.02);
  EXPECT_EQ(mark.number("y1"), mark.number("y2"));
  const auto at_mark = std::find_if(scale.stress_ticks.begin(), scale.stress_ticks.end(),
                                    [](const auto& tick) { return tick.first == kSteelAllowable; });
  ASSERT_NE(at_mark, scale.stress_ticks.end());
  EXPECT_NEAR(at_mark->second, mark.number("y1"), 0.02);
  const double fraction = scale.fraction_at(mark.number("y1"));
  const Colour below = legend_colour(svg_, fraction - 0.001);
  const Colour above = legend_colour(svg_, fraction + 0.001);
  EXPECT_GT(below.green, below.red);       // green
  EXPECT_GT(above.red, above.blue + 100);  // amber
  EXPECT_EQ(only(svg_.with_class("legend-allowable-label")).text, "= [σ]");
}

// The legend as stated: steel's allowable 80 kg/mm² at the exact middle of the bar,
// margin 1 there, margins 2 and 0.5 a quarter of the bar below and above it, and the
// gradient made of the six stated stops.
TEST_F(SmallLegPicture, TheLegendStatesTheAllowableAtItsMiddleAndTheStatedColours) {
  const LegendScale scale = legend_scale(svg_);
  const double middle = scale.bar_top + scale.bar_height / 2;
  EXPECT_NEAR(only(svg_.with_class("legend-allowable")).number("y1"), middle, kWritten);
  const struct {
    const char* stress;
    const char* margin;
    double fraction;  // of the bar's height from its bottom
  } ticks[] = {
      {"20", "4", 0}, {"40", "2", 0.25}, {"80", "1", 0.5}, {"160", "0.5", 0.75}, {"320", "0.25", 1},
  };
  const auto stresses = svg_.with_class("legend-stress");
  const auto margins = svg_.with_class("legend-tick");
  const auto marks = svg_.with_class("legend-mark");
  ASSERT_EQ(stresses.size(), std::size(ticks));
  ASSERT_EQ(margins.size(), std::size(ticks));
  ASSERT_EQ(marks.size(), std::size(ticks));
  for (std::size_t k = 0; k < std::size(ticks); ++k) {
    SCOPED_TRACE(ticks[k].stress);
    EXPECT_EQ(stresses[k]->text, ticks[k].stress);
    EXPECT_EQ(margins[k]->text, ticks[k].margin);
    EXPECT_NEAR(scale.fraction_at(marks[k]->number("y1")), ticks[k].fraction, 1e-4);
  }
  const std::vector<std::pair<std::string, std::string>> stated = {
      {"0", "#2c4fb8"},   {"0.25", "#1f9ec4"}, {"0.5", "#45b649"},
      {"0.5", "#f0b323"}, {"0.75", "#d62f1f"}, {"1", "#67001f"},
  };
  std::vector<std::pair<std::string, std::string>> drawn;
  for (const XmlElement* stop : svg_.named("stop"))
    drawn.emplace_back(stop->attribute("offset"), stop->attribute("stop-color"));
  EXPECT_EQ(drawn, stated);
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

TEST_F(SmallLegPicture, TitleCarriesTheDesignLoadAndTheLoadFactor) {
  const XmlElement& title = *svg_.named("title").front();
  EXPECT_EQ(title.parent, 0);
  EXPECT_NE(title.text.find("Pymax = 612 кг"), std::string::npos);
  EXPECT_NE(title.text.find("ny = 2.85"), std::string::npos);
  EXPECT_NE(all_text(svg_).find("Pymax = 612 кг, перегрузка ny = 2.85"), std::string::npos);
}

// The wheel load pushes the wheel upwards: an arrow from below, its tip at the axle.
TEST_F(SmallLegPicture, DrawsTheWheelLoadAsAnArrowAtTheAxle) {
  const XmlElement& axle = only(svg_.with_class("axle"));
  const XmlElement& arrow = only(svg_.with_class("wheel-load"));
  const auto parts = svg_.children(arrow);
  ASSERT_EQ(parts.size(), 2u);
  const XmlElement& shaft = *parts[0];
  EXPECT_NEAR(shaft.number("x1"), axle.number("cx"), kWritten);
  EXPECT_NEAR(shaft.number("x2"), axle.number("cx"), kWritten);
  EXPECT_GT(shaft.number("y1"), shaft.number("y2") + 30);  // the tail below
  std::istringstream head(parts[1]->attribute("points"));
  double tip_x = 0, tip_y = 0;
  char comma = 0;
  head >> tip_x >> comma >> tip_y;
  EXPECT_NEAR(tip_x, axle.number("cx"), kWritten);
  const double r = axle.number("r");
  EXPECT_GT(tip_y, axle.number("cy") + r);
  EXPECT_LT(tip_y, axle.number("cy") + r + 3);
  EXPECT_EQ(only(svg_.with_class("wheel-load-label")).text, "Pymax = 612 кг");
}

// The dashed leg stays visible where the loaded leg covers it: it comes later in the
// document, so it is painted over the loaded leg.
TEST_F(SmallLegPicture, PaintsTheUnloadedLegOverTheLoadedOne) {
  const std::size_t dashed = svg_.index_of(only(svg_.with_class("leg-undeformed")));
  EXPECT_GT(dashed, svg_.index_of(only(svg_.with_class("leg-deflected"))));
  for (const XmlElement* segment : svg_.with_class("segment"))
    EXPECT_GT(dashed, svg_.index_of(*segment));
  // Near the root the two lie on each other: point 12 is the same in both.
  expect_at(undeformed_.back(), deflected_.back(), kWritten);
}

// The legend's sample of the loaded leg looks like it: the same dark casing, and
// coloured pieces as wide as the segments, in colours of the scale.
TEST_F(SmallLegPicture, KeysTheLoadedLegAsItIsDrawn) {
  const XmlElement& leg = only(svg_.with_class("leg-deflected"));
  const auto sample = svg_.inside_class("key-deflected");
  ASSERT_GE(sample.size(), 3u);
  EXPECT_EQ(sample[0]->attribute("stroke"), leg.attribute("stroke"));
  EXPECT_EQ(sample[0]->attribute("stroke-width"), leg.attribute("stroke-width"));
  const std::string segment_width = svg_.with_class("segment").front()->attribute("stroke-width");
  std::set<std::string> colours;
  for (std::size_t k = 1; k < sample.size(); ++k) {
    EXPECT_EQ(sample[k]->attribute("stroke-width"), segment_width);
    EXPECT_NE(sample[k]->attribute("stroke"), leg.attribute("stroke"));
    colours.insert(sample[k]->attribute("stroke"));
  }
  EXPECT_GE(colours.size(), 2u);
  const XmlElement& dashed = only(svg_.with_class("leg-undeformed"));
  const XmlElement& dashed_key = only(svg_.with_class("key-undeformed"));
  for (const char* key : {"stroke", "stroke-width", "stroke-dasharray"})
    EXPECT_EQ(dashed_key.attribute(key), dashed.attribute(key)) << key;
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
  const XmlTree svg = svg_of(leg);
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

std::string golden_bytes(std::string_view name) {
  std::ifstream file(std::string(VIMTAK_PLOT_GOLDEN) + "/" + std::string(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The values of a report as it prints them, found with patterns on its bytes alone:
// each answer after its name and "=", the design load after the first "Pymax=", and
// the five numbers of the line after the one holding "ny" (load factor, mass, tyre
// deflection, stress, margin).
std::map<std::string, std::string> printed_values(const std::string& report) {
  std::map<std::string, std::string> values;
  std::smatch match;
  for (const auto& [name, pattern] :
       std::vector<std::pair<std::string, std::string>>{{"prpos", "prpos= *(\\S+)"},
                                                        {"gs", "Gs= *(\\S+)"},
                                                        {"skr", "Skr= *(\\S+)"},
                                                        {"po",
                                                         "   *(\\S+) \xAA\xA3/c\xAC"
                                                         "2"},
                                                        {"parmat", "parmat= *(\\S+)"},
                                                        {"deln", "deln= *(\\S+)"},
                                                        {"delk", "delk= *(\\S+)"},
                                                        {"bn", "bn= *(\\S+)"},
                                                        {"bk", "bk= *(\\S+)"},
                                                        {"pymax", "Pymax= *(\\S+)"}}) {
    if (std::regex_search(report, match, std::regex(pattern))) values[name] = match[1];
  }
  const std::regex margins("  ny  [^\n]*\n *(\\S+) +(\\S+) +(\\S+) +(\\S+) +(\\S+)");
  if (std::regex_search(report, match, margins)) {
    values["ny"] = match[1];
    values["gres"] = match[2];
    values["smaxmax"] = match[4];
    values["eta"] = match[5];
  }
  return values;
}

std::map<std::string, std::string> table_values(const XmlTree& svg) {
  std::map<std::string, std::string> values;
  for (const XmlElement* value : svg.with_class("design-value")) {
    const auto printed = svg.children(*value);
    EXPECT_LE(printed.size(), 1u) << value->attribute("data-name");
    if (printed.size() == 1 && printed[0]->attribute("class") == "printed")
      values[value->attribute("data-name")] = printed[0]->text;
  }
  return values;
}

struct TableCase {
  const char* what;
  std::string report;
  std::string landing;   // the landing case in words
  std::string material;  // the material by name
};

// The design table carries every answer and result exactly as the report prints it,
// the landing case and the material in words.
TEST(LegDrawing, TableCarriesTheReportsValuesAsPrinted) {
  const TableCase cases[] = {
      {"typical", fixture_bytes("typical.report"), "эксплуатационная работа", "сталь"},
      {"small", fixture_bytes("small.report"), "эксплуатационная работа", "сталь"},
      {"titanium", golden_bytes("mat1_op.report"), "эксплуатационная работа", "титановый сплав"},
      {"maximum work", golden_bytes("mat3_max.report"), "максимальная работа", "сталь"},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto expected = printed_values(c.report);
    ASSERT_EQ(expected.size(), 14u);
    const XmlTree svg = svg_of(leg_from(c.report));
    const auto drawn = table_values(svg);
    for (const auto& [name, printed] : expected) {
      const auto found = drawn.find(name);
      ASSERT_NE(found, drawn.end()) << name;
      EXPECT_EQ(found->second, printed) << name;
    }
    std::string words;
    for (const XmlElement* value : svg.with_class("design-value"))
      words += value->attribute("data-name") + ":" + value->text + "\n";
    EXPECT_NE(words.find("prpos:" + c.landing + " (prpos = )"), std::string::npos) << words;
    EXPECT_NE(words.find("parmat:" + c.material + " (parmat = )"), std::string::npos) << words;
  }
}

// A search that gave up: the report's warning with a mass of 0. A load accepted at
// the last trial leaves the warning too, with its mass.
TEST(LegDrawing, TellsASearchThatGaveUpFromTheReport) {
  const std::string warned =
      std::string(label::kWarning.view()) + "\r\n" + fixture_bytes("typical.report");
  EXPECT_EQ(search_end_of(leg_from(golden_bytes("end_notconv.report"))), SearchEnd::GaveUp);
  EXPECT_EQ(search_end_of(leg_from(fixture_bytes("typical.report"))), SearchEnd::Accepted);
  EXPECT_EQ(search_end_of(leg_from(warned)), SearchEnd::Accepted);
  // The same mass of 0 without the warning is no search that gave up.
  LegReport massless = leg_from(fixture_bytes("typical.report"));
  massless.design.GRES = {0, "0.00"};
  EXPECT_EQ(search_end_of(massless), SearchEnd::Accepted);
  massless.warning = true;
  EXPECT_EQ(search_end_of(massless), SearchEnd::GaveUp);
  // A load accepted at the last trial is drawn as a result, with the warning below.
  const XmlTree svg = svg_of(leg_from(warned));
  EXPECT_EQ(svg.named("title").front()->text,
            "Рессорная стойка шасси под нагрузкой Pymax = 733 кг, перегрузка ny = 3.11");
  EXPECT_EQ(table_values(svg).at("gres"), "4.86");
  EXPECT_NE(all_text(svg).find("увеличить площади"), std::string::npos);
}

// After a search that gave up the picture says so in its title, at the arrow, in
// the results and below them, and shows none of the report's numbers as a result:
// no design load, mass or margin, the last trial's load factor and stress as that
// trial's. The answers are as printed.
TEST(LegDrawing, ASearchThatGaveUpShowsNoResultAsAResult) {
  const std::string report = golden_bytes("end_notconv.report");
  const XmlTree svg = svg_of(leg_from(report));
  const std::string title = svg.named("title").front()->text;
  EXPECT_EQ(title,
            "Рессорная стойка шасси: поиск расчетной нагрузки не сошелся за 150 приближений");
  EXPECT_EQ(only(svg.with_class("wheel-load-label")).text, "нагрузка 150-го приближения");
  const std::string text = all_text(svg);
  EXPECT_EQ(text.find("Pymax = 531"), std::string::npos);
  EXPECT_EQ(text.find("под нагрузкой Pymax"), std::string::npos);
  EXPECT_NE(text.find("Поиск расчетной нагрузки не сошелся: все 150 приближений отвергнуты."),
            std::string::npos);
  EXPECT_NE(text.find("Рессора показана под нагрузкой 150-го приближения; масса и запас "
                      "прочности не вычислялись."),
            std::string::npos);
  EXPECT_NE(text.find("Результаты расчета: не получены"), std::string::npos);
  // The answers as printed; of the results only the last trial's two numbers.
  const auto printed = printed_values(report);
  const auto drawn = table_values(svg);
  for (const char* answer : {"prpos", "gs", "skr", "po", "parmat", "deln", "delk", "bn", "bk"})
    EXPECT_EQ(drawn.at(answer), printed.at(answer)) << answer;
  std::map<std::string, std::string> words;
  for (const XmlElement* value : svg.with_class("design-value"))
    words[value->attribute("data-name")] = value->text;
  const struct {
    const char* name;
    const char* printed;  // "" for none
    const char* words;    // the value's text outside the printed number
  } results[] = {
      {"pymax", "", "не найдена"},
      {"ny", "2.46", " в 150-м приближении"},
      {"smaxmax", "119.4", " кг/мм² в 150-м приближении"},
      {"allowable", "80.0", "120/1.5 =  кг/мм²"},
      {"eta", "", "не вычислялся"},
      {"gres", "", "не вычислялась"},
  };
  for (const auto& r : results) {
    SCOPED_TRACE(r.name);
    if (*r.printed == 0)
      EXPECT_EQ(drawn.count(r.name), 0u);
    else
      EXPECT_EQ(drawn.at(r.name), r.printed);
    EXPECT_EQ(words.at(r.name), r.words);
  }
  for (const XmlElement* value : svg.with_class("design-value"))
    EXPECT_EQ(value->text.find("0.00"), std::string::npos) << value->attribute("data-name");
  // Told so by its caller, a report is drawn as the search ended.
  const LegReport leg = leg_from(report);
  EXPECT_EQ(picture_of(leg, SearchEnd::Accepted).load_label, "Pymax = 531 кг");
  EXPECT_EQ(picture_of(leg, SearchEnd::GaveUp).load_label, "нагрузка 150-го приближения");
  EXPECT_EQ(picture_of(leg).summary, "поиск нагрузки не сошелся");
}

// In the maximum-work case there is no margin: the colours are tied to the ultimate
// strength, and the sheet says so.
TEST(LegDrawing, TiesTheMaximumWorkCaseToTheUltimateStrength) {
  const XmlTree svg = svg_of(leg_from(golden_bytes("mat3_max.report")));
  const LegendScale scale = legend_scale(svg);
  const XmlElement& mark = only(svg.with_class("legend-allowable"));
  EXPECT_NEAR(mark.number("y1"), legend_y(scale, 120.0), 0.02);
  EXPECT_EQ(table_values(svg).at("ultimate"), "120.0");
  EXPECT_EQ(table_values(svg).count("allowable"), 0u);
  EXPECT_NE(all_text(svg).find("цвета отнесены к пределу прочности σв = 120 кг/мм²"),
            std::string::npos);
  EXPECT_EQ(only(svg.with_class("legend-allowable-label")).text, "= σв");
  // On a sheet with an operational design as well the legend names both.
  const std::vector<LegPicture> both{picture_of(leg_from(golden_bytes("mat3_max.report"))),
                                     picture_of(leg_from(fixture_bytes("typical.report")))};
  const XmlTree sheet = parse_xml(sheet_svg(both, "Сравнение"));
  EXPECT_EQ(only(sheet.with_class("legend-allowable-label")).text, "= [σ] или σв");
  EXPECT_TRUE(sheet.with_class("legend-stress").empty());
}

// Replaces the Smax column of every row by `stresses`, and the material code.
std::string with_stresses(std::string report, const std::array<double, KT>& stresses, int parmat) {
  const std::string material = std::string(label::kMaterial2.view());
  const std::size_t line = report.find(material);
  report.replace(line + material.size(), 2, (parmat < 10 ? " " : "") + std::to_string(parmat));
  std::size_t at = report.find(std::string(label::kTableHeader.view()));
  for (int I = 1; I <= KT; ++I) {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "\n%4d ", I);
    at = report.find(prefix, at);
    const std::size_t end = report.find("\r\n", at + 1);
    char field[16];
    std::snprintf(field, sizeof field, "%9.1f", stresses[I - 1]);
    report.replace(end - 9, 9, field);
  }
  return report;
}

// Two designs of different materials and shapes whose segments have the same stress
// over the allowable get the same colours; the same stresses in another material do
// not.
TEST(LegDrawing, ColoursDependOnTheStressOverTheAllowableAlone) {
  // Steel: allowable 120 / 1.5 = 80; aluminium alloy: 54 / 1.5 = 36, 0.45 of it.
  const std::array<double, KT> steel{0, 20, 40, 60, 80, 100, 120, 140, 160, 200, 240, 400};
  std::array<double, KT> aluminium{};
  for (int i = 0; i < KT; ++i) aluminium[i] = steel[i] * 0.45;
  const XmlTree a = svg_of(leg_from(with_stresses(fixture_bytes("typical.report"), steel, 3)));
  const XmlTree b = svg_of(leg_from(with_stresses(fixture_bytes("small.report"), aluminium, 2)));
  const XmlTree c = svg_of(leg_from(with_stresses(fixture_bytes("small.report"), aluminium, 3)));
  ASSERT_EQ(segment_colours(a).size(), static_cast<std::size_t>(KT - 2));
  EXPECT_EQ(segment_colours(a), segment_colours(b));
  const auto others = segment_colours(c);
  for (std::size_t k = 0; k < others.size(); ++k)
    EXPECT_NE(others[k], segment_colours(a)[k]) << "segment " << k + 2;
  // A segment at the allowable and one just past it fall on either side of the break.
  EXPECT_NE(segment_colours(a)[2], segment_colours(a)[3]);
}

// A leg from point data, with an overlay in its own style and legend entry, drawn on
// the same map as the leg.
TEST(LegDrawing, DrawsALegFromPointDataWithAnOverlay) {
  LegPicture picture = picture_of(leg_from(fixture_bytes("small.report")));
  for (int i = 0; i < KT; ++i) picture.deflected[i].y += 5;  // data of another source
  Overlay exact{"точное решение", {}, {"#7b3294", 2.5, "4 2"}};
  for (int i = 0; i < KT; ++i)
    exact.points.push_back({picture.deflected[i].x + 3, picture.deflected[i].y - 7});
  picture.overlays.push_back(exact);
  const XmlTree svg = parse_xml(leg_svg(picture));
  ASSERT_TRUE(svg.well_formed()) << svg.error;
  const auto undeformed = polyline_points(only(svg.with_class("leg-undeformed")));
  const auto deflected = polyline_points(only(svg.with_class("leg-deflected")));
  ASSERT_EQ(undeformed.size(), static_cast<std::size_t>(KT));
  const Mapping map = mapping_of(undeformed, leg_from(fixture_bytes("small.report")));
  const XmlElement& line = only(svg.with_class("overlay"));
  const auto drawn = polyline_points(line);
  ASSERT_EQ(drawn.size(), exact.points.size());
  for (std::size_t k = 0; k < drawn.size(); ++k) {
    expect_at(drawn[k], map.to_picture(exact.points[k].x, exact.points[k].y), kWritten);
    expect_at(deflected[k], map.to_picture(picture.deflected[k].x, picture.deflected[k].y),
              kWritten);
  }
  EXPECT_EQ(line.attribute("stroke"), "#7b3294");
  EXPECT_EQ(line.attribute("stroke-width"), "2.5");
  EXPECT_EQ(line.attribute("stroke-dasharray"), "4 2");
  const XmlElement& key = only(svg.with_class("key-overlay"));
  EXPECT_EQ(key.attribute("stroke"), "#7b3294");
  EXPECT_EQ(key.attribute("stroke-dasharray"), "4 2");
  EXPECT_NE(all_text(svg).find("\nточное решение\n"), std::string::npos);
  // Drawn above the leg.
  EXPECT_GT(svg.index_of(line), svg.index_of(*svg.with_class("segment").back()));
  // A long name widens the legend rather than running off the sheet.
  picture.overlays.front().name = std::string(120, 'x');
  const XmlTree wide = parse_xml(leg_svg(picture));
  const XmlElement* name = nullptr;
  for (const XmlElement* text : wide.named("text")) {
    if (text->text == picture.overlays.front().name) name = text;
  }
  ASSERT_NE(name, nullptr);
  EXPECT_GE(wide.elements.front().number("width"), name->number("x") + 120 * 0.6 * 13);
}

// Further blocks of the table stand below the answers and the results, one under
// the other, their notes below them, all on the canvas.
TEST(LegDrawing, DrawsFurtherTableBlocksBelowTheTable) {
  LegPicture picture = picture_of(leg_from(fixture_bytes("small.report")));
  picture.more_tables.push_back({"Первый блок", {{"first", "Первое", "", "1.25", " мм"}}});
  picture.more_tables.push_back(
      {"Второй блок", {{"second", "Второе", "", "2.50", ""}, {"third", "Третье", "нет", "", ""}}});
  picture.notes.push_back({"Заметка", false});
  const XmlTree svg = parse_xml(leg_svg(picture));
  ASSERT_TRUE(svg.well_formed()) << svg.error;
  expect_on_canvas(svg);
  std::map<std::string, double> y;
  for (const XmlElement* value : svg.with_class("design-value"))
    y[value->attribute("data-name")] = value->number("y");
  ASSERT_EQ(y.count("first") + y.count("second") + y.count("third"), 3u);
  const double table_bottom = std::max(y.at("bk"), y.at("gres"));
  EXPECT_GT(y.at("first"), table_bottom + 18);  // below a heading of its own
  EXPECT_GT(y.at("second"), y.at("first") + 18);
  EXPECT_GT(y.at("third"), y.at("second"));
  EXPECT_EQ(table_values(svg).at("first"), "1.25");
  EXPECT_EQ(table_values(svg).count("third"), 0u);
  const std::string text = all_text(svg);
  EXPECT_NE(text.find("\nПервый блок\n"), std::string::npos);
  EXPECT_NE(text.find("\nВторой блок\n"), std::string::npos);
  const auto notes = svg.with_class("note");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0]->text, "Заметка");
  EXPECT_GT(notes[0]->number("y"), y.at("third"));
  // The picture grows by the blocks' rows.
  const XmlTree plain = parse_xml(leg_svg(picture_of(leg_from(fixture_bytes("small.report")))));
  EXPECT_GE(svg.elements.front().number("height"),
            plain.elements.front().number("height") + 6 * 18);
}

// A close-up draws the loaded leg and the axle again below the legend on a finer grid
// of its own, around the given points, and says how much finer.
TEST(LegDrawing, DrawsACloseUpOnAFinerGridBelowTheLegend) {
  LegPicture picture = picture_of(leg_from(fixture_bytes("small.report")));
  const MmPoint axle = picture.deflected[0];
  picture.close_up = CloseUp{"Крупно", {{axle.x - 20, axle.y - 20}, {axle.x + 20, axle.y + 20}}};
  const XmlTree svg = parse_xml(leg_svg(picture));
  ASSERT_TRUE(svg.well_formed()) << svg.error;
  const XmlElement& close_up = only(svg.with_class("close-up"));
  const auto legs = svg.with_class("leg-deflected");
  ASSERT_EQ(legs.size(), 2u);
  const auto main_leg = polyline_points(*legs[0]);
  const auto near_leg = polyline_points(*legs[1]);
  EXPECT_TRUE(testing::ancestor_with_class(svg, *legs[1], "close-up") == &close_up);
  // The scale of each from the same two points, 1 and 2.
  const auto length = [](const std::vector<Pair>& p) {
    return std::hypot(p[1].x - p[0].x, p[1].y - p[0].y);
  };
  const double enlargement = length(near_leg) / length(main_leg);
  EXPECT_GT(enlargement, 3);
  const std::string scale = only(svg.with_class("close-up-scale")).text;
  EXPECT_EQ(scale.rfind("масштаб ×", 0), 0u) << scale;
  EXPECT_NEAR(std::stod(scale.substr(std::string("масштаб ×").size())), enlargement, 0.06);
  // The view, clipped to its frame, holds the axle and lies right of the panel, below
  // the key.
  const XmlElement& clip = only(svg.named("clipPath"));
  const XmlElement& view = *svg.children(clip).front();
  const auto axles = svg.with_class("axle");
  ASSERT_EQ(axles.size(), 2u);
  const double cx = axles[1]->number("cx"), cy = axles[1]->number("cy");
  EXPECT_GT(cx, view.number("x"));
  EXPECT_LT(cx, view.number("x") + view.number("width"));
  EXPECT_GT(cy, view.number("y"));
  EXPECT_LT(cy, view.number("y") + view.number("height"));
  const XmlElement& grid = only(svg.with_class("panel"));
  for (const XmlElement* rect : svg.children(grid)) {
    if (rect->name == "rect") {
      EXPECT_GT(view.number("x"), rect->number("x") + rect->number("width"));
    }
  }
  EXPECT_GT(view.number("y"), only(svg.with_class("key-undeformed")).number("y1"));
  // The drawing is clipped to the view, and the view lies on the canvas.
  EXPECT_LE(view.number("x") + view.number("width"), svg.elements.front().number("width"));
  EXPECT_LE(view.number("y") + view.number("height"), svg.elements.front().number("height"));
  EXPECT_EQ(svg.elements[legs[1]->parent].attribute("clip-path"), "url(#close-up-view)");
  EXPECT_NE(all_text(svg).find("\nКрупно\n"), std::string::npos);
  // Without one, none.
  EXPECT_TRUE(svg_of(leg_from(fixture_bytes("small.report"))).with_class("close-up").empty());
}

struct PanelMap {
  Mapping map;
  double grid_width;
  double grid_height;
};

// Each panel's map from mm, from its own undeformed leg, and its grid's size.
std::vector<PanelMap> panel_maps(const XmlTree& svg, const std::vector<LegReport>& legs) {
  std::vector<PanelMap> maps;
  const auto panels = svg.with_class("panel");
  EXPECT_EQ(panels.size(), legs.size());
  for (std::size_t k = 0; k < std::min(panels.size(), legs.size()); ++k) {
    const auto undeformed = svg.with_class_within(*panels[k], "leg-undeformed");
    EXPECT_EQ(undeformed.size(), 1u);
    if (undeformed.empty()) continue;
    double width = 0, height = 0;
    for (const XmlElement* rect : svg.named("rect")) {
      if (rect->parent == static_cast<int>(svg.index_of(*panels[k])) &&
          rect->attribute("fill") == "none")
        width = rect->number("width"), height = rect->number("height");
    }
    maps.push_back({mapping_of(polyline_points(*undeformed[0]), legs[k]), width, height});
  }
  return maps;
}

// On a sheet of several legs a millimetre is the same length in every panel, the
// grids are alike, and the colours are those of each leg drawn alone.
TEST(LegDrawing, SheetDrawsEveryLegOnTheSameScales) {
  const std::vector<LegReport> legs{leg_from(fixture_bytes("small.report")),
                                    leg_from(fixture_bytes("typical.report")),
                                    leg_from(golden_bytes("mat1_op.report"))};
  std::vector<LegPicture> pictures;
  for (const LegReport& leg : legs) pictures.push_back(picture_of(leg));
  const XmlTree svg = parse_xml(sheet_svg(pictures, "Сравнение"));
  ASSERT_TRUE(svg.well_formed()) << svg.error;
  expect_on_canvas(svg);
  const auto maps = panel_maps(svg, legs);
  ASSERT_EQ(maps.size(), legs.size());
  for (std::size_t k = 0; k < maps.size(); ++k) {
    SCOPED_TRACE("panel " + std::to_string(k + 1));
    EXPECT_NEAR(maps[k].map.s, maps[0].map.s, 1e-4);
    EXPECT_GT(maps[k].grid_width, 100);
    EXPECT_EQ(maps[k].grid_width, maps[0].grid_width);
    EXPECT_EQ(maps[k].grid_height, maps[0].grid_height);
    // The deflected points on the panel's own map.
    const auto panel = svg.with_class("panel")[k];
    const auto deflected = polyline_points(*svg.with_class_within(*panel, "leg-deflected")[0]);
    for (int i = 0; i < KT; ++i)
      expect_at(deflected[i], maps[k].map.to_picture(legs[k].points[i].X, legs[k].points[i].Y),
                kWritten);
    std::vector<std::string> colours;
    for (const XmlElement* segment : svg.with_class_within(*panel, "segment"))
      colours.push_back(segment->attribute("stroke"));
    EXPECT_EQ(colours, segment_colours(svg_of(legs[k])));
  }
  // In rows of two: the second panel beside the first, the third below the first.
  EXPECT_NEAR(maps[1].map.b, maps[0].map.b, kWritten);
  EXPECT_GT(maps[1].map.a, maps[0].map.a + maps[0].grid_width);
  EXPECT_NEAR(maps[2].map.a, maps[0].map.a, kWritten);
  EXPECT_GT(maps[2].map.b, maps[0].map.b + maps[0].grid_height);
  // One legend; titanium's allowable differs from steel's, so no kg/mm² column.
  EXPECT_EQ(svg.with_class("legend-allowable").size(), 1u);
  EXPECT_TRUE(svg.with_class("legend-stress").empty());
  const std::vector<LegPicture> steel{pictures[0], pictures[1]};
  const XmlTree shared = parse_xml(sheet_svg(steel, "Сталь"));
  const LegendScale scale = legend_scale(shared);
  EXPECT_NEAR(only(shared.with_class("legend-allowable")).number("y1"),
              legend_y(scale, kSteelAllowable), 0.02);
}

}  // namespace
}  // namespace vimtak::plot
