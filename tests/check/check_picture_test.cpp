// The check's picture, drawn in memory from the check of a design: the plot's leg with
// the exact shape over it and the check's own numbers.
#include "check/check_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "check/check_output.h"
#include "check_fixture.h"
#include "plot/xml_tree.h"

namespace vimtak::check {
namespace {

using plot::testing::XmlElement;
using plot::testing::XmlTree;

// The typical design: 600 kg, steel 20/12 mm thick, 60/40 mm wide.
constexpr DesignAnswers kTypical{1, 600, 10, 2, 3, 20, 12, 60, 40};

XmlTree picture_of_check(const CheckReport& report) {
  const std::optional<std::string> svg = check_svg(report);
  EXPECT_TRUE(svg.has_value());
  XmlTree tree = plot::testing::parse_xml(svg.value_or(""));
  EXPECT_TRUE(tree.well_formed()) << tree.error;
  return tree;
}

std::string title_of(const XmlTree& svg) {
  return svg.named("title").empty() ? "" : svg.named("title").front()->text;
}

std::string load_label_of(const XmlTree& svg) {
  const auto labels = svg.with_class("wheel-load-label");
  return labels.size() == 1 ? labels.front()->text : "";
}

// The method's search that gave up is drawn as one, whatever the report's numbers.
TEST(CheckPicture, ASearchThatGaveUpIsDrawnAsOne) {
  const XmlTree given_up = picture_of_check(testing::check_of(testing::kNotConverged));
  EXPECT_EQ(title_of(given_up),
            "Рессорная стойка шасси: поиск расчетной нагрузки не сошелся за 150 приближений");
  EXPECT_EQ(load_label_of(given_up).find("Pymax"), std::string::npos) << load_label_of(given_up);
  const XmlTree converged = picture_of_check(testing::check_of(kTypical));
  EXPECT_EQ(title_of(converged).find("не сошелся"), std::string::npos);
  EXPECT_EQ(load_label_of(converged).rfind("Pymax = 733 кг", 0), 0u) << load_label_of(converged);
}

// The values of the picture's table by name: the number as printed, and the words
// around it.
std::map<std::string, std::pair<std::string, std::string>> table_of(const XmlTree& svg) {
  std::map<std::string, std::pair<std::string, std::string>> values;
  for (const XmlElement* value : svg.with_class("design-value")) {
    const auto spans = svg.children(*value);
    values[value->attribute("data-name")] = {spans.empty() ? "" : spans.front()->text, value->text};
  }
  return values;
}

// The first match's groups of `pattern` in the check's table.
std::smatch in_table(const std::string& table, const std::string& pattern) {
  std::smatch match;
  EXPECT_TRUE(std::regex_search(table, match, std::regex(pattern))) << pattern;
  return match;
}

// The picture carries the numbers the check's table prints: the load the exact shape
// is drawn at, the axle's rise by the method and exactly with their difference, the
// exact balance's load, and each line of the screen with its verdict.
TEST(CheckPicture, CarriesTheChecksNumbersAsTheTablePrintsThem) {
  const CheckReport report = testing::check_of(kTypical);
  const std::string table = check_table(report);
  const XmlTree svg = picture_of_check(report);
  const auto values = table_of(svg);
  const auto value = [&](const char* name) {
    const auto found = values.find(name);
    EXPECT_NE(found, values.end()) << name;
    return found == values.end() ? std::pair<std::string, std::string>{} : found->second;
  };
  const std::smatch load = in_table(table, "wheel load ([0-9.]+) kg\n");
  EXPECT_EQ(value("exact_load").first, load[1].str());
  EXPECT_EQ(value("exact_load").second, " кг (нагрузка метода)");
  const std::smatch dely =
      in_table(table, "axle vertical displacement, mm +([0-9.]+) +([0-9.]+) +([-+][0-9.]+)\n");
  EXPECT_EQ(value("method_dely").first, dely[1].str());
  EXPECT_EQ(value("exact_dely").first, dely[2].str());
  EXPECT_EQ(value("exact_dely").second, " мм (" + dely[3].str() + " % к методу)");
  const std::smatch balanced =
      in_table(table, "design wheel load, kg +[0-9.]+ +[0-9.]+ +([0-9.]+) ");
  EXPECT_EQ(value("exact_pymax").first, balanced[1].str());
  const std::smatch velocity =
      in_table(table, "0.51 \\(Mg/S\\)\\^1/4 = ([0-9.]+) m/s, at least ([0-9.]+) m/s: passed\n");
  EXPECT_EQ(value("velocity").first, velocity[1].str());
  EXPECT_EQ(value("velocity").second, " м/с, не менее " + velocity[2].str() + " м/с: выполнено");
  const std::smatch reaction =
      in_table(table, "ground-reaction factor 2 x load / weight = ([0-9.]+), at least 2.0: passed");
  EXPECT_EQ(value("ground_reaction").first, reaction[1].str());
  EXPECT_EQ(value("ground_reaction").second, ", не менее 2.0: выполнено");
  const std::smatch inertia = in_table(table, "inertia factor = ([0-9.]+), at least 2.67: passed");
  EXPECT_EQ(value("inertia").first, inertia[1].str());
  EXPECT_EQ(value("inertia").second, ", не менее 2.67: выполнено");
  const std::smatch reserve =
      in_table(table,
               "reserve energy at ([0-9.]+) m/s[^\n]*largest stress ([0-9.]+) kg/mm², ultimate "
               "strength ([0-9.]+) kg/mm²: not met");
  EXPECT_EQ(value("reserve").first, reserve[2].str());
  EXPECT_EQ(value("reserve").second,
            " кг/мм², не более σв = " + reserve[3].str() + ": не выполнено");
  bool reserve_named = false;
  for (const XmlElement* label : svg.with_class("design-label"))
    reserve_named =
        reserve_named || label->text == "Запас энергии при " + reserve[1].str() + " м/с, Smax";
  EXPECT_TRUE(reserve_named);
}

std::vector<std::pair<double, double>> points_of(const XmlElement& polyline) {
  std::vector<std::pair<double, double>> points;
  std::istringstream text(polyline.attribute("points"));
  double x = 0, y = 0;
  char comma = 0;
  while (text >> x >> comma >> y) points.emplace_back(x, y);
  return points;
}

// The close-up of the axle holds the method's axle and the exact shape's end, and
// shows them further apart than the leg's drawing does.
TEST(CheckPicture, EnlargesTheAxleWhereTheTwoShapesPart) {
  const XmlTree svg = picture_of_check(testing::check_of(kTypical));
  ASSERT_EQ(svg.with_class("close-up").size(), 1u);
  const auto clips = svg.named("clipPath");
  ASSERT_EQ(clips.size(), 1u);
  const XmlElement& view = *svg.children(*clips[0]).front();
  const auto inside = [&](std::pair<double, double> p) {
    return p.first > view.number("x") && p.first < view.number("x") + view.number("width") &&
           p.second > view.number("y") && p.second < view.number("y") + view.number("height");
  };
  const auto axles = svg.with_class("axle");
  const auto exact = svg.with_class("overlay");
  ASSERT_EQ(axles.size(), 2u);
  ASSERT_EQ(exact.size(), 2u);
  const std::pair<double, double> method_axle{axles[1]->number("cx"), axles[1]->number("cy")};
  const auto exact_end = points_of(*exact[1]).back();
  EXPECT_TRUE(inside(method_axle));
  EXPECT_TRUE(inside(exact_end));
  const auto apart = [](std::pair<double, double> a, std::pair<double, double> b) {
    return std::hypot(a.first - b.first, a.second - b.second);
  };
  const double near = apart(method_axle, exact_end);
  const double far =
      apart({axles[0]->number("cx"), axles[0]->number("cy")}, points_of(*exact[0]).back());
  EXPECT_GT(near, 3 * far);
  EXPECT_GT(near, 30);  // picture units: plainly apart
  EXPECT_NE(svg.with_class("close-up-scale").front()->text.find("масштаб ×"), std::string::npos);
}

// After a search that gave up the exact shape is drawn at the last trial's load.
TEST(CheckPicture, NamesTheLoadOfTheExactShapeAfterASearchThatGaveUp) {
  const CheckReport report = testing::check_of(testing::kNotConverged);
  const auto values = table_of(picture_of_check(report));
  ASSERT_EQ(values.count("exact_load"), 1u);
  char load[32];
  std::snprintf(load, sizeof load, "%.1f", report.method_load);
  EXPECT_EQ(values.at("exact_load").first, load);
  EXPECT_EQ(values.at("exact_load").second, " кг (150-е приближение метода)");
}

}  // namespace
}  // namespace vimtak::check
