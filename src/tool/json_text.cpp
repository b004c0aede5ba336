/*
 * Builds JSON by joining strings: values become JSON texts first, and arrays and objects only put
 * separators between them, without checking that they are valid.
 */
#include "tool/json_text.h"

#include <cmath>
#include <cstdio>

#include "core/shortest_text.h"

namespace vimtak::tool {

std::string json_number(double value) {
  return std::isfinite(value) ? shortest_text(value) : "null";
}

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      // UTF-8 bytes pass unchanged: the unsigned cast above keeps them from comparing below 0x20.
      out += c;
    }
  }
  return out + "\"";
}

std::string json_boolean(bool value) {
  return value ? "true" : "false";
}

std::string json_array(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
  return out + "]";
}

JsonObject& JsonObject::add(std::string_view key, const std::string& json) {
  text_ += (text_.empty() ? "" : ",") + json_string(key) + ":" + json;
  return *this;
}

}  // namespace vimtak::tool
