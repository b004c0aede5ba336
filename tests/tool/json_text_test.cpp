// The tools' JSON writer: strings escaped, numbers at their shortest round-trip text and
// null where JSON has none, members in the order added.
#include "tool/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vimtak::tool {
namespace {

// Each row pairs a raw C string with the complete JSON text expected for it, surrounding quotes
// included, so the empty string must give two quote characters rather than nothing.
struct StringRow {
  const char* text;
  const char* json;
};

constexpr StringRow kStrings[] = {
    {"", "\"\""},
    {"lift-off", "\"lift-off\""},
    {"say \"no\"", "\"say \\\"no\\\"\""},
    {"a\\b", "\"a\\\\b\""},
    {"line\nnext", "\"line\\u000anext\""},
    {"tab\there", "\"tab\\u0009here\""},
    {"\x1f", "\"\\u001f\""},
    {"kg/mm²", "\"kg/mm²\""},
};

TEST(JsonText, EscapesQuotesBackslashesAndControlCharacters) {
  for (const StringRow& row : kStrings) EXPECT_EQ(json_string(row.text), row.json) << row.text;
}

struct NumberRow {
  double value;
  const char* json;
};

TEST(JsonText, WritesNumbersShortestAndNullWhereJsonHasNone) {
  // 0.1 + 0.2 is not the same double as 0.3, so its text needs all 17 digits to read back to the
  // same value.
  const NumberRow rows[] = {
      {0, "0"},
      {2, "2"},
      {-0.5, "-0.5"},
      {725.7358298250001, "725.7358298250001"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e300, "1e+300"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
      {std::nan(""), "null"},
  };
  for (const NumberRow& row : rows) EXPECT_EQ(json_number(row.value), row.json) << row.json;
}

TEST(JsonText, KeepsTheMembersInTheOrderAdded) {
  JsonObject inner;
  inner.add("b", 1.0).add("a", json_boolean(false));
  JsonObject outer;
  // The text given to add goes in as it stands: inner.text() becomes a nested object, not a quoted
  // string, so a plain string must pass through json_string first.
  outer.add("z", json_string("x")).add("inner", inner.text());
  outer.add("list", json_array({"1", json_boolean(true), "null"}));
  EXPECT_EQ(outer.text(), "{\"z\":\"x\",\"inner\":{\"b\":1,\"a\":false},\"list\":[1,true,null]}");
  EXPECT_EQ(JsonObject().text(), "{}");
  EXPECT_EQ(json_array({}), "[]");
}

}  // namespace
}  // namespace vimtak::tool
