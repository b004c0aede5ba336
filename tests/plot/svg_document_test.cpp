/*
 * Checks how numbers and text become SVG strings, then builds a small document and reads it back
 * through expat. The number and escaping tests compare exact strings; the document test compares
 * parsed values, so special characters must survive both writing and reading.
 */
#include "plot/svg_document.h"

#include <gtest/gtest.h>

#include "xml_tree.h"

namespace vimtak::plot {
namespace {

using testing::parse_xml;

struct DecimalCase {
  double value;
  int decimals;
  const char* text;
};

TEST(DecimalText, RoundsAndDropsTrailingZeros) {
  // A result that rounds to zero carries no sign: -0.004 at two places gives 0, not -0. Rounding
  // comes before the zeros are dropped, so 199.999 becomes 200.00 and then 200.
  const DecimalCase cases[] = {
      {0, 2, "0"},         {-0.0, 2, "0"},       {-0.004, 2, "0"},      {12.5, 2, "12.5"},
      {12.25, 2, "12.25"}, {12.254, 2, "12.25"}, {12.256, 2, "12.26"},  {100, 2, "100"},
      {-3.75, 2, "-3.75"}, {1e7, 2, "10000000"}, {0.1 + 0.2, 2, "0.3"}, {164.14, 1, "164.1"},
      {2.5, 3, "2.5"},     {0.8, 3, "0.8"},      {199.999, 2, "200"},
  };
  for (const DecimalCase& c : cases)
    EXPECT_EQ(decimal_text(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
}

TEST(FixedText, KeepsEveryDecimal) {
  EXPECT_EQ(fixed_text(120, 1), "120.0");
  EXPECT_EQ(fixed_text(-70.5, 1), "-70.5");
  EXPECT_EQ(fixed_text(0.125, 2), "0.12");  // the binary value lies below the tie
  // 1e300 has 301 digits before the point, and none may be cut off.
  EXPECT_EQ(fixed_text(1e300, 0).size(), 301u);
}

TEST(XmlEscaped, ReplacesTheFiveSpecialCharacters) {
  EXPECT_EQ(xml_escaped(R"(a<b & "c" > 'd')"), "a&lt;b &amp; &quot;c&quot; &gt; &apos;d&apos;");
  EXPECT_EQ(xml_escaped("кг/мм²"), "кг/мм²");
}

TEST(SvgDocument, IsWellFormedWhateverItsTextsHold) {
  SvgDocument svg(120.5, 80);
  svg.open("g", {{"class", "a\"b<c>&"}});
  svg.element("text", {{"x", "1"}}, "5 < 6 & \"кг/мм²\"");
  svg.element("line", {{"x1", "0"}});
  svg.close("g");
  const auto tree = parse_xml(svg.finish());
  ASSERT_TRUE(tree.well_formed()) << tree.error;
  ASSERT_EQ(tree.elements.size(), 4u);
  EXPECT_EQ(tree.elements[0].name, "svg");
  EXPECT_EQ(tree.elements[0].attribute("xmlns"), "http://www.w3.org/2000/svg");
  EXPECT_EQ(tree.elements[0].attribute("viewBox"), "0 0 120.5 80");
  EXPECT_EQ(tree.elements[1].attribute("class"), "a\"b<c>&");
  EXPECT_EQ(tree.elements[2].text, "5 < 6 & \"кг/мм²\"");
  EXPECT_EQ(tree.elements[2].parent, 1);
  EXPECT_EQ(tree.elements[3].parent, 1);
}

}  // namespace
}  // namespace vimtak::plot
