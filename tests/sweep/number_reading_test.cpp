// The sweep's readers of numbers, case by case: what each takes and what it refuses.
#include "sweep/number_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vimtak::sweep {
namespace {

struct WholeCase {
  const char* text;
  std::optional<std::uint64_t> value;  // nothing: refused
};

TEST(ReadWholeNumber, TakesDecimalDigitsAsTheSweepWritesThemAndNothingElse) {
  const WholeCase cases[] = {
      {"0", 0},
      {"1", 1},
      {"7", 7},
      {"451", 451},
      {"4096", 4096},
      {"18446744073709551615", std::numeric_limits<std::uint64_t>::max()},
      {"18446744073709551616", std::nullopt},  // beyond 64 bits
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"007", std::nullopt},  // a leading zero
      {"00", std::nullopt},
      {"01", std::nullopt},
      {"+1", std::nullopt},
      {"-1", std::nullopt},
      {"-0", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1a", std::nullopt},  // garbage after the digits
      {"a1", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"$10", std::nullopt},  // the dialog's hexadecimal
      {"1,000", std::nullopt},
  };
  for (const WholeCase& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(read_whole_number(c.text), c.value);
  }
}

struct ResultCase {
  const char* text;
  std::optional<double> value;  // nothing: refused
};

TEST(ReadResultNumber, TakesTheShortestTextOfADoubleWholeAndNothingElse) {
  const ResultCase cases[] = {
      {"0", 0.0},
      {"2400", 2400.0},
      {"2.512032422794516", 2.512032422794516},
      {"718.5129391495956", 718.5129391495956},
      {"-67.3", -67.3},
      {"1e-05", 1e-05},
      {"5e-324", 5e-324},
      {"1.7976931348623157e+308", 1.7976931348623157e+308},
      {"", std::nullopt},
      {"2400x", std::nullopt},  // garbage after the number
      {"x2400", std::nullopt},
      {"24 00", std::nullopt},
      {" 2400", std::nullopt},
      {"2400 ", std::nullopt},
      {"+2400", std::nullopt},
      {"2,5", std::nullopt},    // a decimal comma
      {"1e999", std::nullopt},  // beyond the doubles
  };
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(read_result_number(c.text), c.value);
  }
}

}  // namespace
}  // namespace vimtak::sweep
