/*
 * Builds an SVG document by appending to one string. The constructor writes the XML declaration
 * and the root's opening tag, the element, open and close calls add indented lines inside it, and
 * finish ends the root and hands the string over. The nesting depth is the only other state; it
 * sets the indentation and has to be kept balanced by the caller.
 */
#include "plot/svg_document.h"

#include <charconv>
#include <system_error>

namespace vimtak::plot {

std::string decimal_text(double value, int decimals) {
  std::string text = fixed_text(value, decimals);
  // Only zeros after a point may go; without this test "100" would become "1".
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // Comes after the trimming, which is what turns "-0.00" into "-0".
  if (text == "-0") text = "0";
  return text;
}

std::string xml_escaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  // A single pass over the input, so the & of an entity just written is not escaped again.
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&apos;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

SvgDocument::SvgDocument(double width, double height) {
  const std::string w = decimal_text(width);
  const std::string h = decimal_text(height);
  text_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  text_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
           "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
}

// Leaves the tag without its closing bracket, so that the caller can end it with "/>" or ">".
// Names and keys are written as given; only values are escaped.
void SvgDocument::start_tag(std::string_view name, Attributes attributes) {
  text_.append(2 * depth_, ' ');
  text_ += '<';
  text_ += name;
  for (const auto& [key, value] : attributes) {
    text_ += ' ';
    text_ += key;
    text_ += "=\"";
    text_ += xml_escaped(value);
    text_ += '"';
  }
}

void SvgDocument::element(std::string_view name, Attributes attributes) {
  start_tag(name, attributes);
  text_ += "/>\n";
}

void SvgDocument::element(std::string_view name, Attributes attributes, std::string_view text) {
  start_tag(name, attributes);
  text_ += '>';
  text_ += xml_escaped(text);
  text_ += "</";
  text_ += name;
  text_ += ">\n";
}

// A line break or indentation between the spans would show as a space in the picture, so none is
// written.
void SvgDocument::element(std::string_view name, Attributes attributes,
                          std::initializer_list<Span> spans) {
  start_tag(name, attributes);
  text_ += '>';
  for (const Span& span : spans) {
    if (span.css_class.empty()) {
      text_ += xml_escaped(span.text);
      continue;
    }
    text_ += "<tspan class=\"";
    text_ += xml_escaped(span.css_class);
    text_ += "\">";
    text_ += xml_escaped(span.text);
    text_ += "</tspan>";
  }
  text_ += "</";
  text_ += name;
  text_ += ">\n";
}

void SvgDocument::open(std::string_view name, Attributes attributes) {
  start_tag(name, attributes);
  text_ += ">\n";
  ++depth_;
}

// The depth drops before the indentation is written, which lines the end tag up with its opening
// one. The name is not checked against that of `open`.
void SvgDocument::close(std::string_view name) {
  --depth_;
  text_.append(2 * depth_, ' ');
  text_ += "</";
  text_ += name;
  text_ += ">\n";
}

// Ends the root element only; groups still open are not closed here. The string is moved out, so
// nothing may be added afterwards.
std::string SvgDocument::finish() {
  text_ += "</svg>\n";
  return std::move(text_);
}

}  // namespace vimtak::plot
