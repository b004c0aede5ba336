#include "input/number_parsing.h"

#include <cfloat>
#include <cmath>
#include <optional>

#include "core/run_error.h"

namespace vimtak {
namespace {

std::optional<unsigned> digit_value(char c, unsigned base) {
  unsigned v = 0;
  if (c >= '0' && c <= '9') {
    v = static_cast<unsigned>(c - '0');
  } else if (c >= 'a' && c <= 'f') {
    v = static_cast<unsigned>(c - 'a' + 10);
  } else if (c >= 'A' && c <= 'F') {
    v = static_cast<unsigned>(c - 'A' + 10);
  } else {
    return std::nullopt;
  }
  if (v >= base) return std::nullopt;
  return v;
}

// Strips a leading "+" or "-"; returns true for a minus.
bool take_sign(std::string_view& rest) {
  if (rest.empty() || (rest.front() != '+' && rest.front() != '-')) return false;
  const bool negative = rest.front() == '-';
  rest.remove_prefix(1);
  return negative;
}

unsigned take_base_prefix(std::string_view& rest) {
  if (rest.empty()) return 10;
  switch (rest.front()) {
    case '$':
    case 'x':
    case 'X':
      rest.remove_prefix(1);
      return 16;
    case '%':
      rest.remove_prefix(1);
      return 2;
    case '&':
      rest.remove_prefix(1);
      return 8;
    default:
      break;
  }
  if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    rest.remove_prefix(2);
    return 16;
  }
  return 10;
}

// 10^n in extended precision, n from 0 to 4931, by repeated squaring.
long double power_of_ten(int n) {
  long double result = 1.0L;
  long double square = 10.0L;
  while (n > 0) {
    if (n & 1) result *= square;
    n >>= 1;
    if (n > 0) square *= square;
  }
  return result;
}

// The largest magnitude that still rounds to a finite 64-bit number.
// That is DBL_MAX plus half its last unit, 2^1024 - 2^970.
constexpr long double kLargestStorable = 0x1.fffffffffffff8p+1023L;

}  // namespace

IntegerToken parse_integer_token(std::string_view token) {
  std::string_view rest = token;
  const bool negative = take_sign(rest);
  const unsigned base = take_base_prefix(rest);
  if (rest.empty()) return {0, error_code::kInvalidNumber};
  const std::uint64_t limit = base != 10 ? 4294967295u : (negative ? 2147483648u : 2147483647u);
  std::uint64_t magnitude = 0;
  for (char c : rest) {
    const auto digit = digit_value(c, base);
    if (!digit) return {0, error_code::kInvalidNumber};
    magnitude = magnitude * base + *digit;
    if (magnitude > limit) return {0, error_code::kInvalidNumber};
  }
  // Prefixed numbers are 32-bit patterns; the sign negates the value they stand for.
  const auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
  return {negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(value)) : value, 0};
}

RealToken parse_real_token(std::string_view token) {
  std::string_view rest = token;
  const bool negative = take_sign(rest);
  long double digits = 0.0L;  // all digits gathered as one extended number
  int digit_count = 0;
  int fraction_digits = 0;
  bool leading_digit = false;  // a non-zero digit has been gathered
  while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
    digits = digits * 10.0L + (rest.front() - '0');
    leading_digit = leading_digit || rest.front() != '0';
    ++digit_count;
    rest.remove_prefix(1);
  }
  if (!rest.empty() && rest.front() == '.') {
    rest.remove_prefix(1);
    while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
      digits = digits * 10.0L + (rest.front() - '0');
      leading_digit = leading_digit || rest.front() != '0';
      ++digit_count;
      ++fraction_digits;
      rest.remove_prefix(1);
    }
  }
  if (digit_count == 0) return {0, error_code::kInvalidNumber};
  long exponent = 0;
  if (!rest.empty() && (rest.front() == 'e' || rest.front() == 'E')) {
    rest.remove_prefix(1);
    const bool negative_exponent = take_sign(rest);
    if (rest.empty()) return {0, error_code::kInvalidNumber};
    while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
      if (exponent < 100000) exponent = exponent * 10 + (rest.front() - '0');
      rest.remove_prefix(1);
    }
    if (negative_exponent) exponent = -exponent;
  }
  if (!rest.empty()) return {0, error_code::kInvalidNumber};

  const long scale = exponent - fraction_digits;
  const long double sign = negative ? -1.0L : 1.0L;
  if (!leading_digit) return {sign * 0.0L, 0};
  // The gathered digits are an integer of at most 255 digits, so below 10^255 and at
  // least 1: a scale of 309 or more is beyond the 64-bit range, and one below -4900
  // leaves nothing but zero.
  if (scale >= 309) return {0, error_code::kOverflow};
  if (scale < -4900) return {sign * 0.0L, 0};
  const long double magnitude = scale >= 0 ? digits * power_of_ten(static_cast<int>(scale))
                                           : digits / power_of_ten(static_cast<int>(-scale));
  if (magnitude >= kLargestStorable) return {0, error_code::kOverflow};
  return {sign * magnitude, 0};
}

}  // namespace vimtak
