// JSON as the tools write it: one object's members after another, in the order added,
// numbers at their shortest round-trip text (core/shortest_text.h) and null for a value
// JSON cannot hold, strings escaped. Writing only: the tools read no JSON.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vimtak::tool {

// A JSON number, or null for an infinite or NaN value.
std::string json_number(double value);

// A JSON string: quotes, backslashes and control characters escaped.
std::string json_string(std::string_view text);

std::string json_boolean(bool value);

// Items that are JSON texts already, as an array.
std::string json_array(const std::vector<std::string>& items);

class JsonObject {
 public:
  // A member whose value is JSON text already.
  JsonObject& add(std::string_view key, const std::string& json);
  JsonObject& add(std::string_view key, double value) { return add(key, json_number(value)); }
  std::string text() const { return "{" + text_ + "}"; }

 private:
  std::string text_;
};

}  // namespace vimtak::tool
