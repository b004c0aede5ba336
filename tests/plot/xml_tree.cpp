/*
 * Builds a flat element list from expat's callbacks and answers queries on it. A start tag appends
 * an element and pushes its index, the end tag pops it, and text goes to the element on top of
 * that stack. Queries scan the list, so results come in document order; their pointers lead into
 * the tree's own vector and hold only while it lives unchanged.
 */
#include "xml_tree.h"

#include <expat.h>

#include <cstdlib>
#include <string>

namespace vimtak::plot::testing {
namespace {

struct ParseState {
  XmlTree tree;
  // Indices, since a growing vector may move its elements and leave pointers dangling.
  std::vector<int> open;  // indices of the elements not yet closed
};

void on_start(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto& state = *static_cast<ParseState*>(data);
  XmlElement element;
  element.name = name;
  element.parent = state.open.empty() ? -1 : state.open.back();
  for (int k = 0; attributes[k] != nullptr; k += 2)
    element.attributes.emplace(attributes[k], attributes[k + 1]);
  state.tree.elements.push_back(std::move(element));
  state.open.push_back(static_cast<int>(state.tree.elements.size()) - 1);
}

void on_end(void* data, const XML_Char*) {
  static_cast<ParseState*>(data)->open.pop_back();
}

// Expat may split one run of text over several calls and does not null-terminate it, hence the
// append by length. For a<b>c</b>d the outer element collects "ad".
void on_text(void* data, const XML_Char* text, int length) {
  auto& state = *static_cast<ParseState*>(data);
  if (!state.open.empty())
    state.tree.elements[state.open.back()].text.append(text, static_cast<std::size_t>(length));
}

}  // namespace

std::string XmlElement::attribute(std::string_view key) const {
  const auto found = attributes.find(key);
  return found == attributes.end() ? std::string() : found->second;
}

double XmlElement::number(std::string_view key) const {
  // A missing or non-numeric attribute gives 0, and "12px" gives 12.
  return std::strtod(attribute(key).c_str(), nullptr);
}

std::vector<const XmlElement*> XmlTree::named(std::string_view name) const {
  std::vector<const XmlElement*> found;
  for (const XmlElement& element : elements) {
    if (element.name == name) found.push_back(&element);
  }
  return found;
}

std::vector<const XmlElement*> XmlTree::with_class(std::string_view css_class) const {
  std::vector<const XmlElement*> found;
  for (const XmlElement& element : elements) {
    // The whole attribute is compared: "panel wide" does not match "panel".
    if (element.attribute("class") == css_class) found.push_back(&element);
  }
  return found;
}

std::vector<const XmlElement*> XmlTree::inside_class(std::string_view css_class) const {
  std::vector<const XmlElement*> found;
  for (const XmlElement& element : elements) {
    if (element.parent >= 0 && elements[element.parent].attribute("class") == css_class)
      found.push_back(&element);
  }
  return found;
}

std::vector<const XmlElement*> XmlTree::children(const XmlElement& parent) const {
  std::vector<const XmlElement*> found;
  for (const XmlElement& element : elements) {
    // Compared by address, so a copy of an element has no children here.
    if (element.parent >= 0 && &elements[element.parent] == &parent) found.push_back(&element);
  }
  return found;
}

std::vector<const XmlElement*> XmlTree::with_class_within(const XmlElement& ancestor,
                                                          std::string_view css_class) const {
  std::vector<const XmlElement*> found;
  const int top = static_cast<int>(index_of(ancestor));
  for (const XmlElement& element : elements) {
    if (element.attribute("class") != css_class) continue;
    // Starts at the parent, so the ancestor itself never counts.
    for (int at = element.parent; at >= 0; at = elements[at].parent) {
      if (at == top) {
        found.push_back(&element);
        break;
      }
    }
  }
  return found;
}

XmlTree parse_xml(std::string_view document) {
  ParseState state;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &state);
  XML_SetElementHandler(parser, on_start, on_end);
  XML_SetCharacterDataHandler(parser, on_text);
  // The last argument marks the input as complete, which makes an unclosed element an error.
  // Elements read before an error stay in the tree.
  if (XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) ==
      XML_STATUS_ERROR) {
    state.tree.error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                       std::to_string(XML_GetCurrentLineNumber(parser));
  }
  XML_ParserFree(parser);
  return std::move(state.tree);
}

}  // namespace vimtak::plot::testing
