// The check's picture, drawn in memory from the check of a design: the plot's leg with
// the exact shape over it and the check's own numbers.
#include "check/check_picture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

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

}  // namespace
}  // namespace vimtak::check
