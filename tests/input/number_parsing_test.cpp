// The conversion of an answer's token into an integer or a real, one table row per
// form of token. Integer rows give the 32-bit value read (the 16-bit range check is
// the reader's, see answer_reader_test.cpp); real rows give the 64-bit double that
// the answer stores.
#include "input/number_parsing.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace vimtak::testing {
namespace {

constexpr int kOk = 0;
constexpr int kUnreadable = 106;
// The codes are the run-time error numbers with which the program stops. Integer rows use 106 for
// a number beyond 32 bits as well as for a malformed token; 205 occurs for reals alone, when the
// value is beyond the 64-bit range.
constexpr int kBeyondRange = 205;

// ---------------------------------------------------------------------------------
// Integer answers

struct IntegerCase {
  // Becomes the last part of the test's name through the lambda given to each instantiation, so it
  // has to be unique within its list and made of letters, digits and underscores.
  const char* name;
  std::string token;
  std::int32_t value;  // checked only when code is kOk
  int code;
};

// googletest finds this by argument-dependent lookup and prints the row with it; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const IntegerCase& c, std::ostream* os) {
  *os << c.name << " \"" << c.token << "\"";
}

class IntegerToken : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerToken, ReadsValueOrRejects) {
  const IntegerCase& c = GetParam();
  const auto parsed = parse_integer_token(c.token);
  EXPECT_EQ(parsed.code, c.code);
  // After a rejection the value is left unchecked; the 0 in those rows is a filler.
  if (c.code == kOk) {
    EXPECT_EQ(parsed.value, c.value);
  }
}

// The two ends of the range differ by one: 2147483648 is refused while -2147483648 reads as
// INT32_MIN, so the limit depends on the sign. Leading zeros do not count towards the length.
// Twenty nines exceed even 64 bits, so an overflow has to be noticed while the digits are
// gathered, or it could wrap to a value that looks in range. 4294967295 would fit an unsigned
// 32-bit number, but without a prefix it is refused.
INSTANTIATE_TEST_SUITE_P(
    Decimal, IntegerToken,
    ::testing::Values(IntegerCase{"zero", "0", 0, kOk}, IntegerCase{"digit", "7", 7, kOk},
                      IntegerCase{"plus", "+7", 7, kOk}, IntegerCase{"minus", "-7", -7, kOk},
                      IntegerCase{"minus_zero", "-0", 0, kOk},
                      IntegerCase{"leading_zeros", "007", 7, kOk},
                      IntegerCase{"many_leading_zeros", "0000000000002147483647", 2147483647, kOk},
                      IntegerCase{"largest", "2147483647", 2147483647, kOk},
                      IntegerCase{"largest_with_plus", "+2147483647", 2147483647, kOk},
                      IntegerCase{"smallest", "-2147483648", INT32_MIN, kOk},
                      IntegerCase{"one_above_largest", "2147483648", 0, kUnreadable},
                      IntegerCase{"plus_one_above_largest", "+2147483648", 0, kUnreadable},
                      IntegerCase{"one_below_smallest", "-2147483649", 0, kUnreadable},
                      IntegerCase{"unsigned_limit_needs_prefix", "4294967295", 0, kUnreadable},
                      IntegerCase{"twenty_digits", "99999999999999999999", 0, kUnreadable}),
    [](const auto& info) { return std::string(info.param.name); });

// $, x, X, 0x and 0X introduce hexadecimal, % binary and & octal, and a sign stands before the
// prefix. &17 is 1*8 + 7 = 15 and -$10 is -16. The 18 digits of $0000000000FFFFFFFF are accepted
// since just eight are significant: the limit is on the value, not on the digit count.
INSTANTIATE_TEST_SUITE_P(
    Prefixed, IntegerToken,
    ::testing::Values(
        IntegerCase{"dollar", "$1F", 31, kOk}, IntegerCase{"dollar_lower_digits", "$1f", 31, kOk},
        IntegerCase{"lower_x", "x1F", 31, kOk}, IntegerCase{"upper_x", "X1f", 31, kOk},
        IntegerCase{"zero_lower_x", "0x1F", 31, kOk}, IntegerCase{"zero_upper_x", "0X1f", 31, kOk},
        IntegerCase{"mixed_case_digits", "$aBcDeF", 0xABCDEF, kOk},
        IntegerCase{"hex_zero", "$0", 0, kOk},
        IntegerCase{"hex_leading_zeros", "$0000000000FFFFFFFF", -1, kOk},
        IntegerCase{"minus_dollar", "-$10", -16, kOk}, IntegerCase{"plus_lower_x", "+x10", 16, kOk},
        IntegerCase{"minus_zero_x", "-0x10", -16, kOk}, IntegerCase{"binary", "%101", 5, kOk},
        IntegerCase{"minus_binary", "-%101", -5, kOk},
        IntegerCase{"binary_leading_zeros", "%000101", 5, kOk},
        IntegerCase{"octal", "&17", 15, kOk}, IntegerCase{"minus_octal", "-&17", -15, kOk},
        IntegerCase{"octal_leading_zeros", "&0017", 15, kOk}),
    [](const auto& info) { return std::string(info.param.name); });

// Prefixed numbers are 32-bit two's-complement patterns; a minus sign negates the
// value the pattern stands for.
INSTANTIATE_TEST_SUITE_P(
    TwosComplement, IntegerToken,
    ::testing::Values(IntegerCase{"all_ones_hex", "$FFFFFFFF", -1, kOk},
                      IntegerCase{"minus_all_ones_hex", "-$FFFFFFFF", 1, kOk},
                      IntegerCase{"all_ones_zero_x", "0xffffffff", -1, kOk},
                      IntegerCase{"all_ones_binary", "%11111111111111111111111111111111", -1, kOk},
                      IntegerCase{"all_ones_octal", "&37777777777", -1, kOk},
                      IntegerCase{"sign_bit", "$80000000", INT32_MIN, kOk},
                      IntegerCase{"minus_sign_bit", "-$80000000", INT32_MIN, kOk},
                      IntegerCase{"largest_positive", "$7FFFFFFF", INT32_MAX, kOk},
                      IntegerCase{"minus_largest_positive", "-$7FFFFFFF", -INT32_MAX, kOk},
                      IntegerCase{"smallest_16_bit", "$FFFF8000", -32768, kOk},
                      IntegerCase{"above_16_bit", "$8000", 32768, kOk},
                      IntegerCase{"hex_2_to_32", "$100000000", 0, kUnreadable},
                      IntegerCase{"zero_x_2_to_32", "0x100000000", 0, kUnreadable},
                      IntegerCase{"binary_2_to_32", "%100000000000000000000000000000000", 0,
                                  kUnreadable},
                      IntegerCase{"octal_2_to_32", "&40000000000", 0, kUnreadable}),
    [](const auto& info) { return std::string(info.param.name); });

// A token is read whole or refused whole: 12a does not give 12 and 0x does not give 0. After at
// most one sign and one prefix there must be at least one digit, and each digit must belong to the
// base, so %102 and &18 fail. The high bytes in cyrillic_letters are negative where char is
// signed, which a test for digits has to allow for.
INSTANTIATE_TEST_SUITE_P(
    NotAnInteger, IntegerToken,
    ::testing::Values(IntegerCase{"lone_plus", "+", 0, kUnreadable},
                      IntegerCase{"lone_minus", "-", 0, kUnreadable},
                      IntegerCase{"lone_dollar", "$", 0, kUnreadable},
                      IntegerCase{"lone_lower_x", "x", 0, kUnreadable},
                      IntegerCase{"lone_upper_x", "X", 0, kUnreadable},
                      IntegerCase{"lone_zero_x", "0x", 0, kUnreadable},
                      IntegerCase{"lone_zero_upper_x", "0X", 0, kUnreadable},
                      IntegerCase{"lone_percent", "%", 0, kUnreadable},
                      IntegerCase{"lone_ampersand", "&", 0, kUnreadable},
                      IntegerCase{"sign_and_prefix_only", "-$", 0, kUnreadable},
                      IntegerCase{"point", "1.0", 0, kUnreadable},
                      IntegerCase{"comma", "1,0", 0, kUnreadable},
                      IntegerCase{"exponent", "1e3", 0, kUnreadable},
                      IntegerCase{"trailing_letter", "12a", 0, kUnreadable},
                      IntegerCase{"letters", "abc", 0, kUnreadable},
                      IntegerCase{"hex_digits_without_prefix", "1F", 0, kUnreadable},
                      IntegerCase{"binary_digit_2", "%102", 0, kUnreadable},
                      IntegerCase{"octal_digit_8", "&18", 0, kUnreadable},
                      IntegerCase{"hex_letter_g", "$1G", 0, kUnreadable},
                      IntegerCase{"two_signs", "+-1", 0, kUnreadable},
                      IntegerCase{"double_minus", "--1", 0, kUnreadable},
                      IntegerCase{"trailing_sign", "1-", 0, kUnreadable},
                      IntegerCase{"sign_after_prefix", "$-1", 0, kUnreadable},
                      IntegerCase{"two_prefixes", "$0x10", 0, kUnreadable},
                      IntegerCase{"two_zeros_before_x", "00x10", 0, kUnreadable},
                      IntegerCase{"c_binary_prefix", "0b101", 0, kUnreadable},
                      IntegerCase{"cyrillic_letters", "1\xAA\xA3", 0, kUnreadable},
                      IntegerCase{"empty", "", 0, kUnreadable}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------
// Real answers: the form of the token

struct RealFormCase {
  const char* name;
  std::string token;
  double stored;  // checked only when code is kOk
  int code;
};

void PrintTo(const RealFormCase& c, std::ostream* os) {
  *os << c.name << " \"" << c.token << "\"";
}

class RealTokenForm : public ::testing::TestWithParam<RealFormCase> {};

// Every expected value of this table is a 64-bit number that the token denotes
// exactly, so the stored double must be that number bit for bit.
TEST_P(RealTokenForm, ReadsValueOrRejects) {
  const RealFormCase& c = GetParam();
  const auto parsed = parse_real_token(c.token);
  EXPECT_EQ(parsed.code, c.code);
  if (c.code == kOk) {
    // The parser returns a wider number than the answer keeps; the cast performs the narrowing
    // that storing the answer does.
    EXPECT_EQ(static_cast<double>(parsed.value), c.stored);
  }
}

// A digit is needed on one side of the point, not on both, and the exponent may carry its own sign
// and leading zeros. 150000e-2 is 1500 and 5.e1 is 50. The fractions are sums of powers of two,
// 1e22 is the highest power of ten that a double holds exactly (5^22 is below 2^53), and 2^64 is
// one more than a 64-bit unsigned integer can hold.
INSTANTIATE_TEST_SUITE_P(
    Readable, RealTokenForm,
    ::testing::Values(
        RealFormCase{"integer", "5", 5.0, kOk}, RealFormCase{"point_after", "5.", 5.0, kOk},
        RealFormCase{"point_before", ".5", 0.5, kOk},
        RealFormCase{"point_between", "5.0", 5.0, kOk}, RealFormCase{"plus", "+5", 5.0, kOk},
        RealFormCase{"minus", "-5", -5.0, kOk},
        RealFormCase{"minus_point_before", "-.5", -0.5, kOk},
        RealFormCase{"plus_point_before", "+.5", 0.5, kOk}, RealFormCase{"zero", "0", 0.0, kOk},
        RealFormCase{"zero_point", "0.", 0.0, kOk},
        RealFormCase{"leading_and_trailing_zeros", "000012.5000", 12.5, kOk},
        RealFormCase{"exponent", "1.5e3", 1500.0, kOk},
        RealFormCase{"upper_exponent", "1.5E3", 1500.0, kOk},
        RealFormCase{"plus_exponent", "15e+2", 1500.0, kOk},
        RealFormCase{"minus_exponent", "150000e-2", 1500.0, kOk},
        RealFormCase{"point_after_then_exponent", "5.e1", 50.0, kOk},
        RealFormCase{"point_before_then_exponent", ".5e1", 5.0, kOk},
        RealFormCase{"exponent_zero", "1e0", 1.0, kOk},
        RealFormCase{"exponent_minus_zero", "1e-0", 1.0, kOk},
        RealFormCase{"exponent_leading_zeros", "1e00005", 100000.0, kOk},
        RealFormCase{"quarter", "2.5e-1", 0.25, kOk},
        RealFormCase{"signs_everywhere", "-2.5E+1", -25.0, kOk},
        RealFormCase{"ten_to_22", "1e22", 1e22, kOk},
        RealFormCase{"two_to_64", "18446744073709551616", 18446744073709551616.0, kOk}),
    [](const auto& info) { return std::string(info.param.name); });

// The C library's strtod would take inf, nan, 0x10 and 0x1p3, and would stop quietly before the
// unit in 800kg; here they are refused. The integer prefixes do not carry over either: $10 is 16
// as an integer answer and unreadable as a real one. An exponent needs a mantissa digit before it
// and a digit of its own after it, without a point.
INSTANTIATE_TEST_SUITE_P(
    NotAReal, RealTokenForm,
    ::testing::Values(RealFormCase{"empty", "", 0, kUnreadable},
                      RealFormCase{"lone_point", ".", 0, kUnreadable},
                      RealFormCase{"lone_plus", "+", 0, kUnreadable},
                      RealFormCase{"lone_minus", "-", 0, kUnreadable},
                      RealFormCase{"sign_and_point", "-.", 0, kUnreadable},
                      RealFormCase{"exponent_only", "e5", 0, kUnreadable},
                      RealFormCase{"point_and_exponent", ".e5", 0, kUnreadable},
                      RealFormCase{"no_exponent_digits", "1e", 0, kUnreadable},
                      RealFormCase{"no_upper_exponent_digits", "1E", 0, kUnreadable},
                      RealFormCase{"exponent_plus_only", "1e+", 0, kUnreadable},
                      RealFormCase{"exponent_minus_only", "1e-", 0, kUnreadable},
                      RealFormCase{"exponent_two_signs", "1e+-2", 0, kUnreadable},
                      RealFormCase{"exponent_with_point", "1e5.5", 0, kUnreadable},
                      RealFormCase{"two_exponents", "5e3e2", 0, kUnreadable},
                      RealFormCase{"two_points", "1.2.3", 0, kUnreadable},
                      RealFormCase{"comma", "12,5", 0, kUnreadable},
                      RealFormCase{"comma_and_exponent", "1,5e3", 0, kUnreadable},
                      RealFormCase{"two_signs", "+-5", 0, kUnreadable},
                      RealFormCase{"trailing_sign", "5-", 0, kUnreadable},
                      RealFormCase{"d_exponent", "1d3", 0, kUnreadable},
                      RealFormCase{"upper_d_exponent", "1D3", 0, kUnreadable},
                      RealFormCase{"suffix", "1.5f", 0, kUnreadable},
                      RealFormCase{"hex", "0x10", 0, kUnreadable},
                      RealFormCase{"hex_float", "0x1p3", 0, kUnreadable},
                      RealFormCase{"dollar_hex", "$10", 0, kUnreadable},
                      RealFormCase{"inf", "inf", 0, kUnreadable},
                      RealFormCase{"upper_inf", "INF", 0, kUnreadable},
                      RealFormCase{"plus_inf", "+inf", 0, kUnreadable},
                      RealFormCase{"infinity", "infinity", 0, kUnreadable},
                      RealFormCase{"nan", "nan", 0, kUnreadable},
                      RealFormCase{"mixed_nan", "NaN", 0, kUnreadable},
                      RealFormCase{"latin_unit", "800kg", 0, kUnreadable},
                      // "кг" in code page 866, as typed on the users' console.
                      RealFormCase{"cyrillic_unit", "800\xAA\xA3", 0, kUnreadable},
                      RealFormCase{"digit_group_mark", "1_000", 0, kUnreadable}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------
// Real answers: the value. The digits are gathered into one extended number and
// scaled by the power of ten; for up to 19 digits and a power of at most 27 both are
// exact in the extended format, so the extended result is the quotient or product
// rounded once, and the stored double is that rounded once more.

struct ScaledCase {
  const char* name;
  std::string token;
  // Without the sign, which the test takes from the token's first character.
  std::uint64_t digits;  // the token's digits as one integer
  // The written exponent less the number of decimals: 3.14159e10 has five, so 314159 is scaled by
  // 10^5; 1.2e-5 has one, so 12 is scaled by 10^-6.
  int power;             // the power of ten that scales them
};

void PrintTo(const ScaledCase& c, std::ostream* os) {
  *os << c.name << " \"" << c.token << "\"";
}

// 10^n is 5^n times 2^n, and just 5^n takes up mantissa bits. 5^27, about 7.45e18, fits the 64
// bits of the extended mantissa; 5^28, about 3.7e19, does not, so a row with a power beyond 27
// would be checked against a rounded scale. A negative n would return 1, which is why the caller
// negates such a power first.
long double exact_power_of_ten(int n) {
  long double p = 1.0L;
  for (int k = 0; k < n; ++k) p *= 10.0L;  // exact up to 10^27
  return p;
}

class RealTokenValue : public ::testing::TestWithParam<ScaledCase> {};

TEST_P(RealTokenValue, IsDigitsScaledInExtendedThenStored) {
  const ScaledCase& c = GetParam();
  const long double digits = static_cast<long double>(c.digits);
  // A negative power is a division by the exact 10^n. Multiplying by 10^-n would round twice, as
  // 0.1 and its powers have no finite binary form. For 7.85 this is 785 / 100, rounded once.
  const long double extended =
      c.power >= 0 ? digits * exact_power_of_ten(c.power) : digits / exact_power_of_ten(-c.power);
  // Rounding to nearest is symmetric, so applying the sign after the scaling gives the same bits
  // as scaling a negative number.
  const bool negative = c.token.front() == '-';
  const auto parsed = parse_real_token(c.token);
  ASSERT_EQ(parsed.code, kOk);
  // Compared in the extended format first: two results that differ in the last extended bits can
  // become the same double, and the next check alone would miss that.
  EXPECT_EQ(parsed.value, negative ? -extended : extended);
  EXPECT_EQ(static_cast<double>(parsed.value),
            static_cast<double>(negative ? -extended : extended));
}

// Powers run from -17 to 27, the last exact one. 1234567890123456789 is above 2^53 and below 2^64,
// so a parser that gathered digits in a double would lose its last ones, while the extended
// mantissa holds them.
INSTANTIATE_TEST_SUITE_P(
    Decimals, RealTokenValue,
    ::testing::Values(
        ScaledCase{"one_tenth", "0.1", 1, -1}, ScaledCase{"steel_density", "7.85", 785, -2},
        ScaledCase{"tyre_deflection", "0.072", 72, -3}, ScaledCase{"gravity", "9.81", 981, -2},
        ScaledCase{"negative", "-0.51", 51, -2}, ScaledCase{"thickness", "12.3", 123, -1},
        ScaledCase{"small_exponent", "1.2e-5", 12, -6},
        ScaledCase{"positive_power", "3.14159e10", 314159, 5},
        ScaledCase{"ten_to_27", "1e27", 1, 27},
        ScaledCase{"nineteen_digits", "1234567890123456789e-5", 1234567890123456789ULL, -5},
        // Rounded twice, this is not the double nearest to the decimal
        // (387.45572009076062): the stored value is the extended quotient
        // rounded to 64 bits.
        ScaledCase{"rounded_twice", "387.45572009076065", 38745572009076065ULL, -14},
        ScaledCase{"rounded_twice_small", "0.56181723738916306", 56181723738916306ULL, -17}),
    [](const auto& info) { return std::string(info.param.name); });

// The edges of the 64-bit range and tokens whose value no exact rule fixes: the
// stored double is compared with the decimal's nearest double within `tolerance`
// (relative), and its class (normal, denormal, zero) must match.
struct RangeCase {
  const char* name;
  std::string token;
  // kOk or kBeyondRange in this table; a value too small is no error but reads as a denormal or
  // zero.
  int code;
  double stored;     // the nearest double to the decimal; checked when code is kOk
  double tolerance;  // relative; 0 for bit-exact
};

// Tokens run to 255 characters, so the printed one is cut after 40.
void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << c.name << " \"" << c.token.substr(0, 40) << (c.token.size() > 40 ? "...\"" : "\"");
}

class RealTokenRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RealTokenRange, StaysWithinTheRangeOrStops) {
  const RangeCase& c = GetParam();
  const auto parsed = parse_real_token(c.token);
  ASSERT_EQ(parsed.code, c.code);
  if (c.code != kOk) return;
  const double stored = static_cast<double>(parsed.value);
  // The class is a second check beside the distance: 1e-310 has to stay a denormal and 1e-400 has
  // to become a zero.
  EXPECT_EQ(std::fpclassify(stored), std::fpclassify(c.stored));
  if (c.tolerance == 0) {
    EXPECT_EQ(stored, c.stored);
  } else {
    // The allowance scales with the value. At 1e308 it is 1e293, about five steps between
    // neighbouring doubles; at 1e-310, with a tolerance of 1e-12, it is 1e-322, about twenty of
    // the smallest steps.
    EXPECT_NEAR(stored, c.stored, std::abs(c.stored) * c.tolerance);
  }
}

// Builds the long tokens, whose digits and exponent have to be weighed together: 1 and 250 zeros
// with e58 is 10^308 and readable, with e59 it is 10^309 and refused; 0. followed by 248 zeros and
// 1e250 is 10^-249 * 10^250 = 10.
std::string repeated(char c, std::size_t n) {
  return std::string(n, c);
}

// The limit is that of the stored 64-bit double, not of the extended format, where 1.8e308 would
// still fit. It applies to the scaled value: 10e308 and 0.1e310 are both 10^309 and refused. The
// twenty-digit exponent exceeds a 64-bit integer, so it must not wrap; with a mantissa of zero the
// same exponent does no harm and the answer is 0.
INSTANTIATE_TEST_SUITE_P(
    Large, RealTokenRange,
    ::testing::Values(
        RangeCase{"largest_double", "1.7976931348623157e308", kOk, DBL_MAX, 0},
        RangeCase{"minus_largest_double", "-1.7976931348623157e308", kOk, -DBL_MAX, 0},
        // Below the midpoint between the largest double and 2^1024: rounds down.
        RangeCase{"just_below_overflow", "1.7976931348623158e308", kOk, DBL_MAX, 0},
        RangeCase{"just_above_overflow", "1.7976931348623159e308", kBeyondRange, 0, 0},
        RangeCase{"above_largest", "1.8e308", kBeyondRange, 0, 0},
        RangeCase{"minus_above_largest", "-1.8e308", kBeyondRange, 0, 0},
        RangeCase{"ten_to_309", "1e309", kBeyondRange, 0, 0},
        RangeCase{"ten_times_ten_to_308", "10e308", kBeyondRange, 0, 0},
        RangeCase{"fraction_times_ten_to_310", "0.1e310", kBeyondRange, 0, 0},
        RangeCase{"ten_to_308", "1e308", kOk, 1e308, 1e-15},
        RangeCase{"huge_exponent_digits", "1e99999999999999999999", kBeyondRange, 0, 0},
        RangeCase{"huge_exponent_of_zero", "0e99999999999999999999", kOk, 0.0, 0},
        RangeCase{"huge_exponent_of_zero_fraction", "0.000e5000", kOk, 0.0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Underflow is no error. The smallest denormal is about 4.94e-324, and half of it, 2.47e-324,
// divides the rows: 3e-324 rounds up to it, 2e-324 down to 0. 1e-400 is within the extended format
// and becomes 0 on narrowing; 1e-5000 is below even that format. The sign of a zero is not
// compared, since -0.0 == 0.0.
INSTANTIATE_TEST_SUITE_P(
    Small, RealTokenRange,
    ::testing::Values(RangeCase{"smallest_normal", "2.2250738585072014e-308", kOk, DBL_MIN, 0},
                      RangeCase{"denormal", "1e-310", kOk, 1e-310, 1e-12},
                      RangeCase{"smallest_denormal", "4.9e-324", kOk, 4.9e-324, 0},
                      RangeCase{"rounds_up_to_smallest_denormal", "3e-324", kOk, 4.9e-324, 0},
                      RangeCase{"rounds_down_to_zero", "2e-324", kOk, 0.0, 0},
                      RangeCase{"tiny", "1e-400", kOk, 0.0, 0},
                      RangeCase{"minus_tiny", "-1e-400", kOk, 0.0, 0},
                      RangeCase{"very_tiny", "1e-5000", kOk, 0.0, 0},
                      RangeCase{"huge_negative_exponent_digits", "1e-99999999999999999999", kOk,
                                0.0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Tokens of 255 characters, the longest an answer keeps.
INSTANTIATE_TEST_SUITE_P(
    LongMantissas, RealTokenRange,
    ::testing::Values(
        RangeCase{"nines", repeated('9', 255), kOk, 1e255, 1e-15},
        RangeCase{"ones", repeated('1', 255), kOk, std::strtod(repeated('1', 255).c_str(), nullptr),
                  1e-15},
        RangeCase{"long_fraction", "0." + repeated('0', 252) + "1", kOk, 1e-253, 1e-15},
        RangeCase{"point_then_digits", "." + repeated('3', 254), kOk, 1.0 / 3.0, 1e-15},
        RangeCase{"up_to_ten_to_308", "1" + repeated('0', 250) + "e58", kOk, 1e308, 1e-15},
        RangeCase{"up_to_ten_to_309", "1" + repeated('0', 250) + "e59", kBeyondRange, 0, 0},
        RangeCase{"nines_beyond_range", repeated('9', 251) + "e58", kBeyondRange, 0, 0},
        RangeCase{"long_fraction_scaled_up", "0." + repeated('0', 248) + "1e250", kOk, 10.0, 1e-15},
        RangeCase{"zeros", repeated('0', 255), kOk, 0.0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vimtak::testing
