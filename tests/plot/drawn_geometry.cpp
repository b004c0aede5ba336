/*
 * Measures a drawing held as an XmlTree, so that labels can be checked against lines and against
 * each other. text_box estimates the rectangle of a label from a table of character widths, and
 * drawn_pieces breaks shapes into segments with a half thickness; distance and overlap then
 * compare the results. Both builders look up sizes and stroke widths through the parents of an
 * element. Coordinates are used as the attributes give them, with y growing downwards. An ancestor
 * is recognised by its address, so it must be an element of the same tree and not a copy.
 */
#include "drawn_geometry.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace vimtak::plot::testing {
namespace {

// Font units: a value divided by this and multiplied by the font size gives a length in the
// drawing, so at size 16 the ascent is about 14.85 and the descent about 3.77.
constexpr double kUnitsPerEm = 2048;
constexpr double kAscent = 1901;
constexpr double kDescent = 483;

// DejaVu Sans Bold's advance widths of the characters the picture's labels use.
const std::map<char32_t, int>& advances() {
  // Built once, on the first call. A new character in a label needs an entry here, or text_box
  // returns no box.
  static const std::map<char32_t, int> table = [] {
    std::map<char32_t, int> t = {
        {U' ', 713},  {U'.', 778},  {U',', 778},  {U'=', 1716}, {U'-', 850},  {U'–', 1024},
        {U'(', 936},  {U')', 936},  {U'P', 1501}, {U'Y', 1483}, {U'a', 1382}, {U'm', 2134},
        {U'x', 1321}, {U'y', 1335}, {U'а', 1382}, {U'б', 1430}, {U'в', 1296}, {U'г', 1070},
        {U'д', 1654}, {U'е', 1389}, {U'ж', 2038}, {U'з', 1190}, {U'и', 1435}, {U'й', 1435},
        {U'к', 1390}, {U'л', 1500}, {U'м', 1674}, {U'н', 1415}, {U'о', 1407}, {U'п', 1415},
        {U'р', 1466}, {U'с', 1214}, {U'т', 1187}, {U'у', 1335}, {U'ф', 2032}, {U'х', 1321},
        {U'ц', 1518}, {U'ч', 1406}, {U'ш', 2175}, {U'щ', 2264}, {U'ъ', 1539}, {U'ы', 1852},
        {U'ь', 1295}, {U'э', 1214}, {U'ю', 1991}, {U'я', 1315},
    };
    for (char32_t digit = U'0'; digit <= U'9'; ++digit) t[digit] = 1425;
    return t;
  }();
  return table;
}

std::vector<char32_t> code_points(std::string_view utf8) {
  std::vector<char32_t> points;
  for (std::size_t k = 0; k < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[k]);
    // The lead byte tells the length of the sequence. Well-formed UTF-8 is assumed, and nothing is
    // validated.
    const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    // The mask keeps the payload of the lead byte: 0x1F, 0x0F or 0x07 for two, three or four
    // bytes. For D0 B0 this gives 0x10, and the next byte makes it 0x430, the Cyrillic а.
    char32_t point = length == 1 ? byte : byte & (0x3F >> (length - 1));
    // The second condition stops a sequence cut off at the end from being read past the text.
    for (int i = 1; i < length && k + i < utf8.size(); ++i)
      point = (point << 6) | (static_cast<unsigned char>(utf8[k + i]) & 0x3F);
    points.push_back(point);
    k += static_cast<std::size_t>(length);
  }
  return points;
}

// An empty text stands for a missing attribute. std::stod ignores what follows the number and
// throws if there is none.
double number_or(const std::string& text, double otherwise) {
  return text.empty() ? otherwise : std::stod(text);
}

double point_to_segment(double px, double py, const DrawnPiece& s) {
  const double dx = s.x2 - s.x1;
  const double dy = s.y2 - s.y1;
  const double length2 = dx * dx + dy * dy;
  // Position of the nearest point along the segment, clamped to its ends. A segment of zero
  // length, as circles produce, uses its start and avoids dividing by zero.
  const double t =
      length2 == 0 ? 0 : std::clamp(((px - s.x1) * dx + (py - s.y1) * dy) / length2, 0.0, 1.0);
  return std::hypot(px - (s.x1 + t * dx), py - (s.y1 + t * dy));
}

double point_to_box(double px, double py, const Box& b) {
  // Positive only on the side where the point lies outside, so a point inside or on the edge has
  // distance 0.
  const double dx = std::max({b.left - px, 0.0, px - b.right});
  const double dy = std::max({b.top - py, 0.0, py - b.bottom});
  return std::hypot(dx, dy);
}

// Whether the segments a-b and c-d cross or touch.
bool segments_meet(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                   double dy) {
  const auto side = [](double ox, double oy, double px, double py, double qx, double qy) {
    const double cross = (px - ox) * (qy - oy) - (py - oy) * (qx - ox);
    return (cross > 0) - (cross < 0);
  };
  const int s1 = side(ax, ay, bx, by, cx, cy), s2 = side(ax, ay, bx, by, dx, dy);
  const int s3 = side(cx, cy, dx, dy, ax, ay), s4 = side(cx, cy, dx, dy, bx, by);
  // Each segment must have its ends on different sides of the other, or on it. Four zeros mean
  // that all points lie on one line, or that a segment is a single point; this counts as no
  // meeting, and distance settles such cases through its end and corner distances.
  return s1 * s2 <= 0 && s3 * s4 <= 0 && (s1 != 0 || s2 != 0 || s3 != 0 || s4 != 0);
}

// Expects pairs such as "10,20 30,40" and stops at the first one that does not fit.
std::vector<std::pair<double, double>> points_of(const std::string& attribute) {
  std::vector<std::pair<double, double>> points;
  std::istringstream text(attribute);
  double x = 0, y = 0;
  char comma = 0;
  while (text >> x >> comma >> y) points.emplace_back(x, y);
  return points;
}

bool within_skipped(const XmlTree& svg, const XmlElement& element, const XmlElement& ancestor,
                    std::string_view skipped_class) {
  for (int at = element.parent; at >= 0; at = svg.elements[at].parent) {
    // Tested before the class, so a skipped class on the ancestor itself has no effect.
    if (&svg.elements[at] == &ancestor) return false;
    if (svg.elements[at].attribute("class") == skipped_class) return true;
  }
  return false;
}

bool below(const XmlTree& svg, const XmlElement& element, const XmlElement& ancestor) {
  for (int at = element.parent; at >= 0; at = svg.elements[at].parent)
    if (&svg.elements[at] == &ancestor) return true;
  return false;
}

}  // namespace

// The nearest value wins, beginning with the element itself; an empty attribute counts as absent,
// and the root has a negative parent.
std::string inherited(const XmlTree& svg, const XmlElement& element, std::string_view key) {
  for (const XmlElement* at = &element;; at = &svg.elements[at->parent]) {
    if (!at->attribute(key).empty()) return at->attribute(key);
    if (at->parent < 0) return "";
  }
}

std::optional<Box> text_box(const XmlTree& svg, const XmlElement& text) {
  const double size = number_or(inherited(svg, text, "font-size"), 16);
  double width = 0;
  for (const char32_t c : code_points(text.text)) {
    const auto found = advances().find(c);
    // No box at all rather than one that is too narrow.
    if (found == advances().end()) return std::nullopt;
    width += found->second / kUnitsPerEm * size;
  }
  const std::string anchor = inherited(svg, text, "text-anchor");
  const double x = text.number("x");
  // Two digits at size 16 are about 22.27 wide, so with x = 100 and a middle anchor the left edge
  // is near 88.87.
  const double left = anchor == "end" ? x - width : anchor == "middle" ? x - width / 2 : x;
  const double outline = number_or(inherited(svg, text, "stroke-width"), 0) / 2;
  const double y = text.number("y");
  // y is the baseline: the ascent goes up from it and the descent down, with half the outline
  // added on every side.
  return Box{left - outline, y - kAscent / kUnitsPerEm * size - outline, left + width + outline,
             y + kDescent / kUnitsPerEm * size + outline};
}

std::vector<DrawnPiece> drawn_pieces(const XmlTree& svg, const XmlElement& ancestor,
                                     std::string_view skipped_class) {
  std::vector<DrawnPiece> pieces;
  for (const XmlElement& element : svg.elements) {
    if (!below(svg, element, ancestor) || within_skipped(svg, element, ancestor, skipped_class))
      continue;
    const double half = number_or(inherited(svg, element, "stroke-width"), 1) / 2;
    const std::string what = element.name + " " + element.attribute("class");
    if (element.name == "line") {
      pieces.push_back({element.number("x1"), element.number("y1"), element.number("x2"),
                        element.number("y2"), half, what});
    } else if (element.name == "circle") {
      // A circle becomes a segment of zero length whose half thickness is the radius plus half the
      // stroke.
      const double x = element.number("cx"), y = element.number("cy");
      pieces.push_back({x, y, x, y, element.number("r") + half, what});
    } else if (element.name == "polyline" || element.name == "polygon") {
      auto points = points_of(element.attribute("points"));
      // A polygon is closed by repeating its first point, so its last side is measured too.
      if (element.name == "polygon" && !points.empty()) points.push_back(points.front());
      for (std::size_t k = 1; k < points.size(); ++k)
        pieces.push_back({points[k - 1].first, points[k - 1].second, points[k].first,
                          points[k].second, half, what});
    }
  }
  return pieces;
}

// Measured to the centre line of the piece; its half thickness is not subtracted here.
double distance(const Box& box, const DrawnPiece& s) {
  const double corners[4][2] = {
      {box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
  // Catches a segment wholly inside the box, which crosses none of the sides tested next.
  if (point_to_box(s.x1, s.y1, box) == 0) return 0;
  for (int k = 0; k < 4; ++k) {
    const double* a = corners[k];
    const double* b = corners[(k + 1) % 4];
    if (segments_meet(a[0], a[1], b[0], b[1], s.x1, s.y1, s.x2, s.y2)) return 0;
  }
  // Once they are known not to meet, the shortest distance starts at an end of the segment or at a
  // corner of the box.
  double nearest = std::min(point_to_box(s.x1, s.y1, box), point_to_box(s.x2, s.y2, box));
  for (const auto& corner : corners)
    nearest = std::min(nearest, point_to_segment(corner[0], corner[1], s));
  return nearest;
}

// Strict comparisons: boxes that only share an edge do not overlap.
bool overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Returns the nearest match above the element, never the element itself. The whole class attribute
// must be equal, and the pointer is valid only while the tree's elements stay in place.
const XmlElement* ancestor_with_class(const XmlTree& svg, const XmlElement& element,
                                      std::string_view css_class) {
  for (int at = element.parent; at >= 0; at = svg.elements[at].parent)
    if (svg.elements[at].attribute("class") == css_class) return &svg.elements[at];
  return nullptr;
}

}  // namespace vimtak::plot::testing
