// A small writer of SVG documents: elements with attributes, text, groups, and
// numbers written the same way everywhere.
//
// The writer escapes every attribute value and every text, so the document it
// returns is well-formed XML whatever it was given, as long as each `open` has its
// `close`. Texts are UTF-8. Numbers are written with at most two decimals (the
// picture's units are far coarser than that) and never in exponent form.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "core/shortest_text.h"

namespace vimtak::plot {

// `value` rounded to at most `decimals` decimals, trailing zeros dropped, "-0" as "0".
std::string decimal_text(double value, int decimals = 2);

// Text with &, <, >, " and ' replaced by their entities.
std::string xml_escaped(std::string_view text);

class SvgDocument {
 public:
  using Attributes = std::initializer_list<std::pair<std::string_view, std::string>>;

  // A document `width` × `height` units large, one unit per CSS pixel.
  SvgDocument(double width, double height);

  // An element without content, such as <line .../>.
  void element(std::string_view name, Attributes attributes);
  // An element holding escaped text, such as <text ...>...</text>.
  void element(std::string_view name, Attributes attributes, std::string_view text);
  // A piece of a text: plain words, or with a class a <tspan> of that class.
  struct Span {
    std::string_view css_class;
    std::string_view text;
  };
  // An element holding its text in pieces, on one line, so that no space comes
  // between them but their own.
  void element(std::string_view name, Attributes attributes, std::initializer_list<Span> spans);
  // An element holding further elements, until the matching `close`.
  void open(std::string_view name, Attributes attributes);
  void close(std::string_view name);

  // The whole document; the writer is spent afterwards.
  std::string finish();

 private:
  void start_tag(std::string_view name, Attributes attributes);

  std::string text_;
  int depth_ = 1;
};

}  // namespace vimtak::plot
