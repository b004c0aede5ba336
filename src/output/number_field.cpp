/*
 * Formats integers and reals as right-aligned fields and appends them to a line. A real is split
 * into an integer part, whose decimal digits are worked out exactly, and a fraction kept in
 * extended precision; together they carry at most 15 significant digits. The count of integer
 * digits after rounding then picks fixed or scientific layout. Each field is first built in a
 * buffer of its own, because its length decides the padding.
 */
#include "output/number_field.h"

#include <array>
#include <cmath>
#include <cstring>

namespace vimtak {
namespace {

constexpr int kSignificantDigits = 15;
constexpr int kMaxDecimals = 15;
constexpr int kScientificFrom = 37;  // integer digits of 10^36

// The exact decimal digits of an integer-valued double, most significant first.
// Up to 309 digits; the value is taken apart as mantissa x 2^exponent in base 10^9.
class IntegerDigits {
 public:
  // The value must be finite, whole and not negative. For 5, frexp gives 0.625 and 3, so the
  // mantissa is 5 * 2^50 with exponent -50, and 50 halvings bring back 5. Zero has mantissa 0 and
  // skips the halving.
  explicit IntegerDigits(double integer_value) {
    int exponent = 0;
    const double fraction = std::frexp(integer_value, &exponent);  // value = f x 2^e
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    exponent -= 53;
    while (exponent < 0 && mantissa != 0) {  // exact: the value is an integer
      mantissa >>= 1;
      ++exponent;
    }
    set_from(mantissa);
    // The largest double leaves an exponent of 971, which takes 33 steps of 29 and one of 14.
    for (; exponent > 0; exponent -= kShiftStep) {
      multiply_by_power_of_two(exponent < kShiftStep ? exponent : kShiftStep);
    }
    render();
  }

  int count() const { return count_; }
  int digit(int position) const { return digits_[static_cast<std::size_t>(position)]; }

 private:
  static constexpr std::uint32_t kBase = 1000000000;
  static constexpr int kShiftStep = 29;  // a limb (below 2^30) times 2^29 fits 64 bits

  void set_from(std::uint64_t value) {
    // Limbs lie least significant first. The do loop gives zero one limb, so render has a digit to
    // show.
    limbs_ = 0;
    do {
      limb_[limbs_++] = static_cast<std::uint32_t>(value % kBase);
      value /= kBase;
    } while (value != 0);
  }
  void multiply_by_power_of_two(int shift) {
    std::uint64_t carry = 0;
    for (int i = 0; i < limbs_; ++i) {
      const std::uint64_t v = (static_cast<std::uint64_t>(limb_[i]) << shift) + carry;
      limb_[i] = static_cast<std::uint32_t>(v % kBase);
      carry = v / kBase;
    }
    // The carry stays below 2^29, less than kBase, so a call adds at most one limb.
    while (carry != 0) {
      limb_[limbs_++] = static_cast<std::uint32_t>(carry % kBase);
      carry /= kBase;
    }
  }
  void render() {
    // Each limb yields nine digits, inner zeros included: 5000000012 is held as limbs 12 and 5.
    // The surplus zeros at the top are then cut, but one digit is kept for zero.
    std::array<int, 400> reversed{};
    int n = 0;
    for (int i = 0; i < limbs_; ++i) {
      std::uint32_t v = limb_[i];
      for (int k = 0; k < 9; ++k) {
        reversed[static_cast<std::size_t>(n++)] = static_cast<int>(v % 10);
        v /= 10;
      }
    }
    while (n > 1 && reversed[static_cast<std::size_t>(n - 1)] == 0) --n;
    count_ = n;
    for (int i = 0; i < n; ++i) {
      digits_[static_cast<std::size_t>(i)] = reversed[static_cast<std::size_t>(n - 1 - i)];
    }
  }

  // 309 digits need 35 limbs, so 40 leave room, and their 360 digits fit the arrays of 400.
  std::array<std::uint32_t, 40> limb_{};
  int limbs_ = 0;
  std::array<int, 400> digits_{};
  int count_ = 0;
};

// Digits of a magnitude: integer digits (most significant first) and fraction digits.
struct Rounded {
  std::array<char, 400> integer{};
  int integer_count = 0;
  std::array<char, kMaxDecimals> fraction{};
  // May be less than the decimals asked for; append_fixed fills the rest with zeros.
  int fraction_count = 0;
};

// Adds one at the last of the first `count` digits, carrying to the left; a carry out
// of the first digit puts a 1 in front.
void increment(std::array<char, 400>& digits, int& count, int last) {
  // "199" becomes "200" in place; "99" turns to "00", then shifts right and becomes "100" with a
  // count of 3.
  int i = last;
  while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
    digits[static_cast<std::size_t>(i)] = '0';
    --i;
  }
  if (i >= 0) {
    ++digits[static_cast<std::size_t>(i)];
    return;
  }
  std::memmove(digits.data() + 1, digits.data(), static_cast<std::size_t>(count));
  digits[0] = '1';
  ++count;
}

void copy_integer_digits(const IntegerDigits& n, Rounded& out) {
  out.integer_count = n.count();
  for (int i = 0; i < n.count(); ++i) {
    out.integer[static_cast<std::size_t>(i)] = static_cast<char>('0' + n.digit(i));
  }
}

// More than 15 integer digits: round at the sixteenth, zeros after the fifteenth.
void round_long_integer(const IntegerDigits& n, Rounded& out) {
  copy_integer_digits(n, out);
  // The digits are exact, so the sixteenth alone settles the rounding: 1234567890123456 becomes
  // 1234567890123460.
  const bool round_up = n.digit(kSignificantDigits) >= 5;
  for (int i = kSignificantDigits; i < out.integer_count; ++i) {
    out.integer[static_cast<std::size_t>(i)] = '0';
  }
  if (round_up) increment(out.integer, out.integer_count, kSignificantDigits - 1);
}

long double power_of_ten(int k) {
  long double p = 1.0L;
  for (int i = 0; i < k; ++i) p *= 10.0L;
  return p;
}

// Up to 15 integer digits: k fraction digits, nudged, rounded half up, truncated.
void round_with_fraction(const IntegerDigits& n, long double r, int k, Rounded& out) {
  copy_integer_digits(n, out);
  // The nudge outweighs the storage error of a magnitude below 1, so a decimal half stored
  // slightly low still rounds up. For larger magnitudes the error can exceed it: 1.005 with two
  // decimals gives 1.00.
  r = r + r * 2.2204460493e-16L;
  const long double half_unit = 0.5L / power_of_ten(k);
  if (r >= half_unit) r = r + half_unit;
  // The rounding can spill into the integer part: 2.996 with two decimals reaches 1.001 here,
  // giving 3 and "00".
  if (r >= 1.0L) {
    increment(out.integer, out.integer_count, out.integer_count - 1);
    r = r - 1.0L;
  }
  for (int i = 0; i < k; ++i) {
    r = r * 10.0L;
    int digit = static_cast<int>(r);
    // An r just below 1 can round to 10.0 when multiplied; the cap keeps the character a digit.
    if (digit > 9) digit = 9;
    out.fraction[static_cast<std::size_t>(i)] = static_cast<char>('0' + digit);
    r = r - digit;
  }
  out.fraction_count = k;
}

Rounded round_magnitude(double magnitude, int decimals) {
  const double integer_part = std::floor(magnitude);
  const IntegerDigits n(integer_part);
  Rounded out;
  if (n.count() > kSignificantDigits) {
    round_long_integer(n, out);
    return out;
  }
  // Integer digits use up the 15 first: 1234.5 with 12 decimals gets 11 fraction digits, and the
  // twelfth is padding.
  const int k =
      decimals < kSignificantDigits - n.count() ? decimals : kSignificantDigits - n.count();
  // A magnitude below 1 has the single integer digit 0, which does not count.
  const int fraction_digits = integer_part == 0.0 ? decimals : k;
  const long double r = static_cast<long double>(magnitude) - integer_part;
  round_with_fraction(n, r, fraction_digits, out);
  return out;
}

void append_scientific(LineBuffer& field, bool negative, const Rounded& digits) {
  // Needs at least 15 integer digits, which kScientificFrom ensures. The requested decimals play
  // no part: 10^36 gives " 1.00000000000000E+036".
  field << (negative ? '-' : ' ') << digits.integer[0] << '.';
  field << std::string_view(digits.integer.data() + 1, kSignificantDigits - 1) << "E+";
  const int exponent = digits.integer_count - 1;
  char text[8];
  int n = 0;
  for (int e = exponent; e > 0 || n < 3; e /= 10) text[n++] = static_cast<char>('0' + e % 10);
  while (n > 0) field << text[--n];
}

void append_fixed(LineBuffer& field, bool negative, const Rounded& digits, int decimals) {
  if (negative) field << "-";
  field << std::string_view(digits.integer.data(), static_cast<std::size_t>(digits.integer_count));
  if (decimals == 0) return;
  field << ".";
  field << std::string_view(digits.fraction.data(),
                            static_cast<std::size_t>(digits.fraction_count));
  for (int i = digits.fraction_count; i < decimals; ++i) field << "0";
}

void append_padded(LineBuffer& line, const LineBuffer& field, int width) {
  // The width is a minimum: a longer field is appended whole and pushes the rest of the line
  // right.
  const auto size = static_cast<int>(field.view().size());
  if (size < width) line.spaces(static_cast<std::size_t>(width - size));
  line << field.view();
}

}  // namespace

void append_integer_field(LineBuffer& line, std::int32_t value, int width) {
  LineBuffer field;
  char text[12];
  int n = 0;
  // Negating as unsigned also covers -2147483648, whose magnitude does not fit the signed type.
  auto magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  do {
    text[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) field << '-';
  while (n > 0) field << text[--n];
  append_padded(line, field, width);
}

void append_real_field(LineBuffer& line, double value, int width, int decimals) {
  // The fraction array holds kMaxDecimals characters, and a magnitude below 1 uses all the
  // decimals requested.
  if (decimals > kMaxDecimals) decimals = kMaxDecimals;
  if (decimals < 0) decimals = 0;
  // The sign is taken before rounding, so -0.001 with two decimals prints as "-0.00".
  const bool negative = std::signbit(value);
  const Rounded digits = round_magnitude(std::fabs(value), decimals);
  LineBuffer field;
  // The count is read after rounding, so a 36-digit value that carries up to 10^36 is already
  // scientific.
  if (digits.integer_count >= kScientificFrom) {
    append_scientific(field, negative, digits);
  } else {
    append_fixed(field, negative, digits, decimals);
  }
  append_padded(line, field, width);
}

}  // namespace vimtak
