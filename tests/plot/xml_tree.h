// A parsed XML document for the tests: whether expat finds it well-formed, and each
// element with its attributes, its own character data and its parent, in document
// order. Enough to look into an SVG picture the way a reader of the file would.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vimtak::plot::testing {

struct XmlElement {
  std::string name;
  std::map<std::string, std::string, std::less<>> attributes;
  std::string text;  // character data directly inside, not inside children
  int parent = -1;   // index into XmlTree::elements; -1 for the root

  // The attribute's value, or "" when the element has none.
  std::string attribute(std::string_view key) const;
  double number(std::string_view key) const;  // the attribute as a number
};

struct XmlTree {
  std::string error;  // expat's message and line; empty for a well-formed document
  std::vector<XmlElement> elements;

  bool well_formed() const { return error.empty(); }
  std::vector<const XmlElement*> named(std::string_view name) const;
  std::vector<const XmlElement*> with_class(std::string_view css_class) const;
  // Elements whose parent carries the class.
  std::vector<const XmlElement*> inside_class(std::string_view css_class) const;
  std::vector<const XmlElement*> children(const XmlElement& parent) const;
  // Elements carrying the class anywhere below `ancestor`.
  std::vector<const XmlElement*> with_class_within(const XmlElement& ancestor,
                                                   std::string_view css_class) const;
  // The position of `element` in document order.
  std::size_t index_of(const XmlElement& element) const {
    return static_cast<std::size_t>(&element - elements.data());
  }
};

XmlTree parse_xml(std::string_view document);

}  // namespace vimtak::plot::testing
