// Number fields: how a value becomes the characters of an integer field of width w or
// a real field w:d. The rows below are the rules by example; each says what it shows.
#include "output/number_field.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cfenv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/run_error.h"

namespace vimtak::testing {
namespace {

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kDenormMin = std::numeric_limits<double>::denorm_min();
constexpr double kNormalMin = std::numeric_limits<double>::min();

struct RealRow {
  double value;
  int width;
  int decimals;
  const char* text;
  const char* shows;
};

// clang-format off
constexpr RealRow kRealRows[] = {
    // Ties go away from zero.
    {2.5,    5, 0, "    3",  "tie, no decimals, away from zero"},
    {-2.5,   5, 0, "   -3",  "negative tie"},
    {0.5,    5, 0, "    1",  "tie below 1"},
    {-2.5,   1, 0, "-3",     "narrow field"},
    {0.125,  4, 2, "0.13",   "exact binary tie"},
    {-0.125, 5, 2, "-0.13",  "negative exact binary tie"},
    {1.875,  5, 2, " 1.88",  "exact binary tie above 1"},
    // The nudge r x 2.2204460493e-16 lifts a decimal tie held a hair below it, when
    // it is enough, and only the fraction is nudged.
    {0.285,  4, 2, "0.29",   "nudge enough"},
    {0.015,  4, 2, "0.02",   "nudge enough"},
    {1.115,  4, 2, "1.12",   "nudge enough above 1"},
    {1.005,  4, 2, "1.00",   "nudge not enough"},
    {2.675,  4, 2, "2.67",   "nudge not enough"},
    {9.995,  4, 2, "9.99",   "the integer part is not nudged"},
    {1.095,  4, 2, "1.09",   "nudged in extended precision (in 64 bits: 1.10)"},
    {1.305,  4, 2, "1.31",   "nudged in extended precision (in 64 bits: 1.30)"},
    {0.49999999999999994, 5, 0, "    1", "nudge lifts the largest double below 0.5"},
    {2.4999999999999996,  5, 0, "    2", "four units in the last place below: nudge too small"},
    {0.45,   4, 1, " 0.5",   "just above the tie"},
    // Rounding that carries from the fraction into the integer digits.
    {9.996,  4, 2, "10.00",  "carry adds a digit and widens the field"},
    {99.996, 5, 2, "100.00", "carry through two nines"},
    {0.996,  4, 2, "1.00",   "carry into the integer digit 0"},
    {-0.996, 4, 2, "-1.00",  "negative carry"},
    {999999999999999.5, 5, 1, "1000000000000000.0", "no fraction digit left: carry to 16 digits"},
    // The sign bit decides the minus sign, also when the rounding gives zero.
    {-0.3,   5, 0, "   -0",  "negative, rounded to zero"},
    {-0.2,   5, 0, "   -0",  "negative, rounded to zero"},
    {-0.004, 4, 2, "-0.00",  "negative, rounded to zero with decimals"},
    {-0.0,   4, 2, "-0.00",  "negative zero"},
    {-0.0,   5, 0, "   -0",  "negative zero, no decimals"},
    {0.0,    5, 2, " 0.00",  "zero"},
    {0.25,   5, 0, "    0",  "below 1 the integer digit is 0"},
    // Width: padded on the left, never cut.
    {12.4,   5, 0, "   12",  "padded to five"},
    {12.4,   4, 0, "  12",   "padded to four"},
    {3.25,   4, 2, "3.25",   "exactly the width"},
    {1.5,    9, 1, "      1.5", "wide field"},
    {123456.4, 5, 0, "123456", "six digits in a field of five"},
    {-1234.5,  4, 1, "-1234.5", "seven characters in a field of four"},
    // At most 15 significant digits: k = min(d, 15 - digits of n); the decimals beyond
    // k are written 0.
    {12345678901234.5625, 5, 2, "12345678901234.60", "14 digits: one decimal, then 0"},
    {123456789012345.25,  5, 2, "123456789012345.00", "15 digits: no decimal, rounds down"},
    {123456789012345.75,  5, 2, "123456789012346.00", "15 digits: no decimal, rounds up"},
    {0.5,    1, 20, "0.500000000000000", "more than 15 decimals count as 15"},
    // More than 15 integer digits: the 16th rounds the 15th, the rest are 0.
    {1234567890123456.8, 5, 1, "1234567890123460.0", "16th digit 6; the fraction is dropped"},
    {1234567890123454.0, 5, 0, "1234567890123450", "16th digit 4 rounds down"},
    {1234567890123455.0, 5, 0, "1234567890123460", "16th digit 5 rounds up"},
    {1000000000000000.5, 5, 1, "1000000000000000.0", "16 digits: the fraction .5 does not round"},
    {9999999999999996.0, 5, 0, "10000000000000000", "carry through fifteen nines"},
    {1.2345678901234549e20, 5, 0, "123456789012345000000", "16th digit 4, the rest zero"},
    {1.234567890123455e20,  5, 0, "123456789012346000000", "16th digit 5, the rest zero"},
    {12345678901234567890.0, 5, 2, "12345678901234600000.00", "decimals written 0"},
    {1e35,   5, 0, "100000000000000000000000000000000000", "36 digits, still fixed"},
    {9.99999999999999e35, 5, 0, "999999999999999000000000000000000000", "largest 15 digits below 10^36"},
    // From 10^36 on, after the rounding: scientific form, 15 digits, exponent of
    // three digits, a space or the minus sign in front.
    {9.999999999999999e35, 5, 0, " 1.00000000000000E+036", "rounds up to 10^36"},
    {1e36,   5, 0, " 1.00000000000000E+036", "10^36"},
    {1e40,   5, 0, " 1.00000000000000E+040", "22 characters"},
    {1e40,  30, 2, "         1.00000000000000E+040", "padded, no decimals"},
    {-1e40,  5, 0, "-1.00000000000000E+040", "minus sign in place of the space"},
    {1.234567890123456e50, 5, 0, " 1.23456789012346E+050", "15 significant digits"},
    {1e100,  5, 0, " 1.00000000000000E+100", "exponent of three digits"},
    {9.999999999999998e40, 5, 0, " 1.00000000000000E+041", "the rounding carries into the exponent"},
    {9.99999999999999e40,  5, 0, " 9.99999999999999E+040", "fifteen nines stay"},
    {-9.999999999999999e35, 25, 2, "   -1.00000000000000E+036", "padded in front of the minus sign"},
    {kMax,   5, 0, " 1.79769313486232E+308", "largest double"},
    {-kMax,  9, 1, "-1.79769313486232E+308", "most negative double"},
    // Tiny magnitudes.
    {kNormalMin,  4, 2, "0.00",  "smallest normal"},
    {kDenormMin,  4, 2, "0.00",  "smallest denormal"},
    {-kDenormMin, 4, 2, "-0.00", "negative denormal"},
    {1e-320,      5, 0, "    0", "denormal, no decimals"},
    {-1e-320,     5, 0, "   -0", "negative denormal, no decimals"},
};
// clang-format on

TEST(RealField, WritesEveryRowOfTheTable) {
  for (const RealRow& row : kRealRows) {
    LineBuffer line;
    append_real_field(line, row.value, row.width, row.decimals);
    EXPECT_EQ(line.view(), row.text) << std::setprecision(17) << row.value << " as " << row.width
                                     << ":" << row.decimals << " (" << row.shows << ")";
  }
}

TEST(RealField, AppendsToTheLineAsItStands) {
  LineBuffer line;
  line << "Vy=";
  append_real_field(line, 3.1, 4, 2);
  append_real_field(line, -0.2, 5, 0);
  EXPECT_EQ(line.view(), "Vy=3.10   -0");
}

struct IntegerRow {
  std::int32_t value;
  int width;
  const char* text;
};

constexpr IntegerRow kIntegerRows[] = {
    {7, 4, "   7"}, {1, 4, "   1"},  {12, 4, "  12"},     {-5, 2, "-5"},         {0, 2, " 0"},
    {3, 2, " 3"},   {-12, 2, "-12"}, {32767, 4, "32767"}, {-32768, 2, "-32768"},
};

TEST(IntegerField, WritesEveryRowOfTheTable) {
  for (const IntegerRow& row : kIntegerRows) {
    LineBuffer line;
    append_integer_field(line, row.value, row.width);
    EXPECT_EQ(line.view(), row.text) << row.value << " in width " << row.width;
  }
}

// Formatting must never stop the run: the program runs with the division by zero,
// invalid and overflow exceptions trapping. The child process runs exactly so, over
// a broad set of 64-bit values. A trapping SSE operation kills it with SIGFPE at once;
// an x87 exception traps only at the next x87 instruction, so the child also reads the
// sticky flags at the end. Either way it names the value it was formatting.
std::vector<double> broad_set_of_values() {
  std::vector<double> values = {0.0,
                                -0.0,
                                kDenormMin,
                                -kDenormMin,
                                1e-320,
                                kNormalMin,
                                -kNormalMin,
                                kMax,
                                -kMax,
                                std::nextafter(kMax, 0.0),
                                0.5,
                                9.995,
                                0.49999999999999994,
                                999999999999999.5,
                                9999999999999996.0,
                                9007199254740993.0,
                                9.2233720368547758e18,
                                1.8446744073709552e19,
                                1e19,
                                1e20,
                                3.4028236692093846e38,
                                std::nextafter(1e36, 0.0),
                                1e36,
                                1e300,
                                1e308};
  for (int e = -324; e <= 308; ++e) {
    values.push_back(std::pow(10.0, e));
    values.push_back(-std::pow(10.0, e) * 0.99999999999999989);
  }
  for (int e = -1074; e <= 1023; e += 7) values.push_back(std::ldexp(1.0, e));
  std::mt19937_64 bits(20240601);
  while (values.size() < 20000) {
    const std::uint64_t pattern = bits();
    double value = 0;
    std::memcpy(&value, &pattern, sizeof value);
    if (std::isfinite(value)) values.push_back(value);
  }
  return values;
}

char current_call[160];

void report_trap(int) {
  const char prefix[] = "SIGFPE while formatting ";
  (void)!write(STDERR_FILENO, prefix, sizeof prefix - 1);
  (void)!write(STDERR_FILENO, current_call, std::strlen(current_call));
  _exit(2);
}

void format_with_traps_enabled(const std::vector<double>& values) {
  constexpr int kTraps = kStoppingExceptions;
  std::signal(SIGFPE, report_trap);
  std::feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(kTraps);
  constexpr int kFields[][2] = {{5, 0}, {4, 2}, {9, 1}, {7, 0}, {3, 0}, {1, 15}};
  for (const double value : values) {
    for (const auto& field : kFields) {
      std::snprintf(current_call, sizeof current_call, "%a as %d:%d\n", value, field[0], field[1]);
      LineBuffer line;
      append_real_field(line, value, field[0], field[1]);
      if (std::fetestexcept(kTraps) != 0) {
        std::fprintf(stderr, "exception flags 0x%x after %s", std::fetestexcept(kTraps),
                     current_call);
        _exit(1);
      }
    }
  }
  _exit(std::fetestexcept(kTraps) == 0 ? 0 : 1);
}

TEST(NumberFieldDeathTest, RaisesNoFloatingPointException) {
  const std::vector<double> values = broad_set_of_values();
  EXPECT_EXIT(format_with_traps_enabled(values), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vimtak::testing
