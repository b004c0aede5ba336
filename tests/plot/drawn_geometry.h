// What a picture draws, read back from its SVG for the tests: the lines, polylines,
// polygons and circles of a part of it with their stroke widths, and the box of a
// text in the font the picture names first, DejaVu Sans Bold.
//
// A text's box is measured with the font's own advance widths (its hmtx table, 2048
// units to the em) and its ascent and descent (1901 and 483 units), plus half the
// width of the white outline the text is drawn with; a character the table lacks
// is reported, not guessed. A line is its centre line widened by half its stroke
// width in every direction (dashes counted as solid); a circle is its disc out to
// half its stroke beyond the radius. Distances are Euclidean.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "xml_tree.h"

namespace vimtak::plot::testing {

struct Box {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

struct DrawnPiece {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a straight piece; a circle has both ends at its centre
  double reach = 0;                       // half the stroke width, or the disc's radius and that
  std::string what;                       // the element and its class, for messages
};

// The attribute as the element has it or inherits it from the nearest group that has it.
std::string inherited(const XmlTree& svg, const XmlElement& element, std::string_view key);

// The box of a <text> element (its x, y, text-anchor, font-size, the outline's
// stroke-width), or nothing when it holds a character the font table lacks.
std::optional<Box> text_box(const XmlTree& svg, const XmlElement& text);

// The pieces of every line, polyline, polygon and circle below `ancestor`, but
// those within a group of class `skipped_class`.
std::vector<DrawnPiece> drawn_pieces(const XmlTree& svg, const XmlElement& ancestor,
                                     std::string_view skipped_class);

// The distance between the box and the piece's centre line (0 when they share a point).
double distance(const Box& box, const DrawnPiece& piece);

bool overlap(const Box& a, const Box& b);

// The nearest ancestor of `element` carrying the class, or nullptr.
const XmlElement* ancestor_with_class(const XmlTree& svg, const XmlElement& element,
                                      std::string_view css_class);

}  // namespace vimtak::plot::testing
