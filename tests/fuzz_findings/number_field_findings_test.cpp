// Boundary values kept from fuzzing the number fields: the ends of the 64-bit range,
// the switch to the scientific form at 10^36, the fifteen-digit limit with its carry,
// and a negative value that rounds to zero. One row per value, width and decimals,
// with the field's exact text; formatting must raise no floating-point exception.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cstdint>
#include <string>

#include "core/line_buffer.h"
#include "core/run_error.h"
#include "output/number_field.h"

namespace vimtak::testing {
namespace {

constexpr int kTrapped = kStoppingExceptions;

struct RealFieldCase {
  const char* name;
  double value;
  int width;
  int decimals;
  std::string text;
};

void PrintTo(const RealFieldCase& c, std::ostream* os) {
  *os << c.name;
}

class RealFieldAtBoundary : public ::testing::TestWithParam<RealFieldCase> {};

TEST_P(RealFieldAtBoundary, GivesExactTextWithoutFloatingPointException) {
  const RealFieldCase& c = GetParam();
  LineBuffer line;
  line << "|";
  std::feclearexcept(FE_ALL_EXCEPT);
  append_real_field(line, c.value, c.width, c.decimals);
  const int raised = std::fetestexcept(kTrapped);
  EXPECT_EQ(line.view(), "|" + c.text);
  EXPECT_EQ(raised, 0) << "division by zero " << ((raised & FE_DIVBYZERO) != 0) << ", invalid "
                       << ((raised & FE_INVALID) != 0) << ", overflow "
                       << ((raised & FE_OVERFLOW) != 0);
}

// The extremes of the 64-bit numbers: the denormals print as zero with the sign of
// their sign bit; the largest number takes the scientific form, rounded at its
// sixteenth digit (179769313486231|57...).
INSTANTIATE_TEST_SUITE_P(
    RangeEnds, RealFieldAtBoundary,
    ::testing::Values(RealFieldCase{"smallest_denormal", 0x1p-1074, 5, 2, " 0.00"},
                      RealFieldCase{"minus_smallest_denormal", -0x1p-1074, 5, 2, "-0.00"},
                      RealFieldCase{"minus_smallest_denormal_no_decimals", -0x1p-1074, 2, 0, "-0"},
                      RealFieldCase{"smallest_normal", DBL_MIN, 3, 1, "0.0"},
                      RealFieldCase{"largest", DBL_MAX, 5, 0, " 1.79769313486232E+308"},
                      RealFieldCase{"minus_largest", -DBL_MAX, 9, 2, "-1.79769313486232E+308"},
                      RealFieldCase{"three_digit_exponent", 1e100, 5, 2, " 1.00000000000000E+100"}),
    [](const auto& info) { return std::string(info.param.name); });

// 10^36 is reached after the rounding at fifteen digits: the double just above
// 999999999999999500000000000000000000 rounds up to 10^36 and goes scientific, the
// one just below stays fixed with 36 digits.
INSTANTIATE_TEST_SUITE_P(
    ScientificFrom, RealFieldAtBoundary,
    ::testing::Values(
        RealFieldCase{"rounds_up_to_ten_to_36",  // 999999999999999599698779604988723200
                      0x1.812f9cf7920e0p+119, 5, 0, " 1.00000000000000E+036"},
        RealFieldCase{"stays_below_ten_to_36",  // 999999999999999452124827015312310272
                      0x1.812f9cf7920dfp+119, 2, 0, "999999999999999000000000000000000000"},
        RealFieldCase{"stays_below_ten_to_36_with_decimals", 0x1.812f9cf7920dfp+119, 9, 2,
                      "999999999999999000000000000000000000.00"},
        RealFieldCase{"ten_to_36", 1e36, 5, 0, " 1.00000000000000E+036"},
        RealFieldCase{"minus_ten_to_36", -1e36, 5, 1, "-1.00000000000000E+036"}),
    [](const auto& info) { return std::string(info.param.name); });

// Fifteen significant digits at most: the decimals give way to integer digits, a
// carry can make a sixteenth integer digit, and from sixteen digits on the number is
// rounded at the sixteenth and the decimals are zeros.
INSTANTIATE_TEST_SUITE_P(
    FifteenDigits, RealFieldAtBoundary,
    ::testing::Values(
        RealFieldCase{"carry_to_sixteen_digits", 999999999999999.5, 9, 2, "1000000000000000.00"},
        RealFieldCase{"just_below_the_carry", 999999999999999.375, 9, 2, "999999999999999.00"},
        RealFieldCase{"fifteen_digits_no_decimals_left", 123456789012345.671875, 9, 2,
                      "123456789012346.00"},
        RealFieldCase{"fourteen_digits_one_decimal_left", 12345678901234.560546875, 9, 2,
                      "12345678901234.60"},
        RealFieldCase{"carry_from_the_one_decimal", 99999999999999.984375, 5, 2,
                      "100000000000000.00"},
        RealFieldCase{"ten_to_15", 1e15, 5, 1, "1000000000000000.0"},
        RealFieldCase{"two_to_53", 9007199254740992.0, 5, 0, "9007199254740990"},
        RealFieldCase{"two_to_53_minus_one", 9007199254740991.0, 9, 2, "9007199254740990.00"}),
    [](const auto& info) { return std::string(info.param.name); });

// Rounding at the last decimal: the nudge lifts 0.995 (held a hair below) over the
// tie into a carry, a negative value below half a unit prints as minus zero, and one
// held a hair above the tie rounds away from zero.
INSTANTIATE_TEST_SUITE_P(
    LastDecimal, RealFieldAtBoundary,
    ::testing::Values(RealFieldCase{"nudged_into_a_carry", 0.995, 4, 2, "1.00"},
                      RealFieldCase{"negative_rounds_to_zero", -0.0049, 5, 2, "-0.00"},
                      RealFieldCase{"negative_tie_above", -0.005, 5, 2, "-0.01"},
                      RealFieldCase{"tie_not_lifted", 4.35, 3, 1, "4.3"}),
    [](const auto& info) { return std::string(info.param.name); });

struct IntegerFieldCase {
  const char* name;
  std::int32_t value;
  int width;
  std::string text;
};

void PrintTo(const IntegerFieldCase& c, std::ostream* os) {
  *os << c.name;
}

class IntegerFieldAtBoundary : public ::testing::TestWithParam<IntegerFieldCase> {};

TEST_P(IntegerFieldAtBoundary, GivesExactText) {
  const IntegerFieldCase& c = GetParam();
  LineBuffer line;
  line << "|";
  append_integer_field(line, c.value, c.width);
  EXPECT_EQ(line.view(), "|" + c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Extremes, IntegerFieldAtBoundary,
    ::testing::Values(IntegerFieldCase{"smallest_16_bit", -32768, 2, "-32768"},
                      IntegerFieldCase{"largest_16_bit", 32767, 9, "    32767"},
                      IntegerFieldCase{"zero", 0, 9, "        0"},
                      IntegerFieldCase{"smallest_32_bit", INT32_MIN, 9, "-2147483648"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vimtak::testing
