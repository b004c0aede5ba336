// Fuzzing the number fields: every 8 bytes of a fuzz input are one 64-bit pattern,
// written as a real field in every width from 2 to 9 with 0, 1 and 2 decimals, and
// its low 32 bits as an integer field in every width from 2 to 9. The same pattern
// also gives a short decimal: most bit patterns are huge or tiny numbers, while the
// rounding is delicate for the values a design prints, such as 2.675 or 9.995, and
// for the double next to them.
//
// Values that are infinite or not a number are skipped: every operation that would
// give one stops the program with a run-time error first, so none ever reaches a
// field. Every other bit pattern, denormals and negative zero included, may.
//
// A real field must:
//   - raise no floating-point exception: division by zero, invalid and overflow trap
//     while it is formatted, so a spurious one crashes the fuzzer;
//   - be at least w characters long, and longer only when its text is;
//   - hold only digits, "-", ".", "E", "+" and spaces; spaces only as padding on the
//     left, apart from the one space that leads the positive scientific form;
//   - carry a minus sign exactly when the value's sign bit is set;
//   - in fixed form: have no leading zeros, at most 36 integer digits, exactly d
//     decimals; zeros after the fifteenth significant digit;
//   - in scientific form (from 10^36 on): one digit, a point, 14 digits, "E+" and a
//     three-digit exponent from 36 to 308;
//   - print a value within half a unit of its last produced digit (plus the small
//     upward nudge of the rounding) of the value itself: for magnitudes below 10^15
//     that unit is 10^-k, k being d or fewer so that at most 15 digits are produced;
//     above, the fifteenth significant digit. Within one unit is the least a field
//     owes; half a unit is what rounding to nearest gives.
// An integer field must be the decimal integer, padded on the left to w characters.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/line_buffer.h"
#include "floating_point_traps.h"
#include "output/number_field.h"

namespace vimtak {
namespace {

constexpr int kSignificantDigits = 15;
constexpr int kMostFixedDigits = 36;
constexpr std::size_t kScientificLength = 22;  // " 1.00000000000000E+040"
constexpr char kLineStart = '|';               // text already on the line

std::string describe(double value, int width, int decimals) {
  char text[96];
  std::snprintf(text, sizeof text, "%a (%.17g) as %d:%d", value, value, width, decimals);
  return text;
}

[[noreturn]] void fail(const std::string& what, std::string_view field) {
  std::fprintf(stderr, "contract broken: %s, field \"%.*s\"\n", what.c_str(),
               static_cast<int>(field.size()), field.data());
  std::abort();
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

std::size_t count_digits(std::string_view text, std::size_t from) {
  std::size_t n = 0;
  while (from + n < text.size() && is_digit(text[from + n])) ++n;
  return n;
}

// 10^n for n from -2 to 308, close enough for the bounds below.
long double power_of_ten(int n) {
  return std::pow(10.0L, static_cast<long double>(n));
}

// The decimal digits of the integer part of a magnitude below 10^15.
int integer_digits(double magnitude) {
  auto n = static_cast<std::uint64_t>(magnitude);
  int count = 1;
  while (n >= 10) {
    n /= 10;
    ++count;
  }
  return count;
}

// Checks that `printed` lies within half of `unit` (and the nudge) of `magnitude`.
void check_closeness(long double printed, double magnitude, long double unit,
                     const std::string& what, std::string_view field) {
  const long double error = std::fabs(printed - static_cast<long double>(magnitude));
  // The upward nudge moves a fraction below 1 by at most 2.3e-16; the decimal text
  // read back and the extended arithmetic stray by a few units of 2^-64.
  const long double slack = 1e-15L + static_cast<long double>(magnitude) * 0x1p-60L;
  if (error > unit / 2 + slack) {
    char text[96];
    std::snprintf(text, sizeof text, ": off by %Lg, more than half of %Lg", error, unit);
    fail(what + text, field);
  }
}

void check_scientific(std::string_view field, double value, const std::string& what) {
  if (field.size() != kScientificLength)
    fail(what + ": scientific form of the wrong length", field);
  if (field[0] != (std::signbit(value) ? '-' : ' '))
    fail(what + ": scientific form must start with its sign or one space", field);
  if (field[1] < '1' || field[1] > '9' || field[2] != '.' || count_digits(field, 3) != 14 ||
      field.substr(17, 2) != "E+" || count_digits(field, 19) != 3)
    fail(what + ": scientific form not d.ddddddddddddddE+ddd", field);
  const int exponent = std::atoi(std::string(field.substr(19)).c_str());
  if (exponent < kMostFixedDigits || exponent > 308)
    fail(what + ": scientific form with exponent outside 36..308", field);
  const long double printed = std::strtold(std::string(field.substr(1)).c_str(), nullptr);
  check_closeness(printed, std::fabs(value), power_of_ten(exponent + 1 - kSignificantDigits), what,
                  field);
}

void check_fixed(std::string_view field, double value, int width, int decimals,
                 const std::string& what) {
  std::size_t padding = 0;
  while (padding < field.size() && field[padding] == ' ') ++padding;
  const std::string_view body = field.substr(padding);
  if (padding > 0 && field.size() != static_cast<std::size_t>(width))
    fail(what + ": padded beyond the width", field);
  const bool minus = !body.empty() && body[0] == '-';
  if (minus != std::signbit(value))
    fail(what + ": minus sign not exactly for a set sign bit", field);
  const std::string_view number = body.substr(minus ? 1 : 0);
  const std::size_t integer_count = count_digits(number, 0);
  const std::size_t expected_size =
      integer_count + (decimals > 0 ? 1 + static_cast<std::size_t>(decimals) : 0);
  if (integer_count == 0 || number.size() != expected_size ||
      (decimals > 0 && (number[integer_count] != '.' || count_digits(number, integer_count + 1) !=
                                                            static_cast<std::size_t>(decimals))))
    fail(what + ": not [-]digits[.d decimals], or a stray character or space", field);
  if (integer_count > 1 && number[0] == '0') fail(what + ": leading zero", field);
  if (integer_count > kMostFixedDigits) fail(what + ": fixed form from 10^36 on", field);
  if (integer_count > static_cast<std::size_t>(kSignificantDigits) &&
      number.substr(kSignificantDigits).find_first_not_of("0.") != std::string_view::npos)
    fail(what + ": digits after the fifteenth significant one", field);

  const long double printed = std::strtold(std::string(number).c_str(), nullptr);
  const double magnitude = std::fabs(value);
  long double unit = 0;
  if (magnitude < 1e15) {
    const int k = magnitude < 1
                      ? decimals
                      : std::min(decimals, kSignificantDigits - integer_digits(magnitude));
    // Decimals beyond the k produced ones are zeros.
    if (decimals > k &&
        number.substr(integer_count + 1 + static_cast<std::size_t>(k)).find_first_not_of('0') !=
            std::string_view::npos)
      fail(what + ": decimals beyond the fifteenth significant digit", field);
    unit = power_of_ten(-k);
  } else {
    // Rounded at the fifteenth significant digit; a fraction below 1 is dropped as
    // it is, so the bound grows by 1 (half of 2).
    unit = power_of_ten(static_cast<int>(integer_count) - kSignificantDigits) + 2;
  }
  check_closeness(printed, magnitude, unit, what, field);
}

void check_real_field(double value, int width, int decimals) {
  LineBuffer line;
  line << std::string_view(&kLineStart, 1);
  {
    FloatingPointTraps traps;
    append_real_field(line, value, width, decimals);
  }
  const std::string what = describe(value, width, decimals);
  const std::string_view all = line.view();
  if (all.empty() || all[0] != kLineStart)
    fail(what + ": the text already on the line was changed", all);
  const std::string_view field = all.substr(1);
  if (field.size() < static_cast<std::size_t>(width))
    fail(what + ": narrower than its width", field);
  if (field.find_first_not_of("0123456789-.E+ ") != std::string_view::npos)
    fail(what + ": character outside digits, - . E + and space", field);
  if (field.find('E') != std::string_view::npos) {
    check_scientific(field, value, what);
  } else {
    check_fixed(field, value, width, decimals, what);
  }
}

void check_integer_field(std::int32_t value, int width) {
  LineBuffer line;
  line << std::string_view(&kLineStart, 1);
  append_integer_field(line, value, width);
  const std::string text = std::to_string(value);
  const std::string padding(text.size() < static_cast<std::size_t>(width)
                                ? static_cast<std::size_t>(width) - text.size()
                                : 0,
                            ' ');
  if (line.view() != kLineStart + padding + text) {
    char what[64];
    std::snprintf(what, sizeof what, "integer %d in width %d", value, width);
    fail(what, line.view());
  }
}

// The double nearest to m / 10^places (m below 2^50, places from 0 to 17), moved by
// -2 to 2 units in the last place, and negated when the top bit is set.
double short_decimal(std::uint64_t bits) {
  constexpr std::uint64_t kMantissaBits = (std::uint64_t{1} << 50) - 1;
  const auto m = static_cast<double>(bits & kMantissaBits);
  const int places = static_cast<int>((bits >> 50) % 18);
  const int ulps = static_cast<int>((bits >> 55) % 5) - 2;
  double value = m / std::pow(10.0, places);  // 10^places is exact in a double
  for (int i = 0; i < ulps; ++i) value = std::nextafter(value, 1e300);
  for (int i = 0; i > ulps; --i) value = std::nextafter(value, -1e300);
  return (bits >> 63) != 0 ? -value : value;
}

void check_real_fields(double value) {
  for (int width = 2; width <= 9; ++width) {
    for (int decimals = 0; decimals <= 2; ++decimals) check_real_field(value, width, decimals);
  }
}

}  // namespace
}  // namespace vimtak

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (std::size_t at = 0; at + 8 <= size; at += 8) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, data + at, sizeof bits);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    for (int width = 2; width <= 9; ++width)
      vimtak::check_integer_field(static_cast<std::int32_t>(bits & 0xFFFFFFFFu), width);
    // Infinity and not-a-number never reach a field: the operation that made one
    // stopped the run.
    if (std::isfinite(value)) vimtak::check_real_fields(value);
    vimtak::check_real_fields(vimtak::short_decimal(bits));
  }
  return 0;
}
