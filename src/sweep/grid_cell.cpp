#include "sweep/grid_cell.h"

#include <cmath>
#include <optional>
#include <vector>

#include "core/real.h"
#include "input/number_parsing.h"

namespace vimtak::sweep {
namespace {

// A range is worked out in integer units of one power of ten: at most 53 bits of
// units, and a power from 10^-22 to 10^22.
constexpr std::int64_t kExactLimit = std::int64_t{1} << 53;
constexpr int kLargestExactPower = 22;
constexpr int kZeroExponent = 1000;  // a zero places no demand on the common exponent
constexpr int kExponentClamp = 100000;

// A number written in decimal, exactly: (negative ? -1 : 1) x digits x 10^exponent.
struct Decimal {
  bool negative = false;
  std::int64_t digits = 0;
  int exponent = 0;
  bool exact = true;  // false when its significant digits exceed 53 bits
};

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

void take_digit(Decimal& d, char c, bool after_point) {
  const int digit = c - '0';
  if (d.digits > (kExactLimit - digit) / 10) {
    if (digit != 0) d.exact = false;
    if (!after_point) ++d.exponent;
    return;
  }
  d.digits = d.digits * 10 + digit;
  if (after_point) --d.exponent;
}

// Reads "[+-]digits[.digits][(e|E)[+-]digits]" with at least one mantissa digit;
// nothing else may stand in the text.
std::optional<Decimal> decimal_of(std::string_view text) {
  Decimal d;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) d.negative = text[at++] == '-';
  int mantissa_digits = 0;
  for (; at < text.size() && is_digit(text[at]); ++at, ++mantissa_digits)
    take_digit(d, text[at], false);
  if (at < text.size() && text[at] == '.') {
    for (++at; at < text.size() && is_digit(text[at]); ++at, ++mantissa_digits)
      take_digit(d, text[at], true);
  }
  if (mantissa_digits == 0) return std::nullopt;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    int sign = 1;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) sign = text[at++] == '-' ? -1 : 1;
    if (at == text.size() || !is_digit(text[at])) return std::nullopt;
    int exponent = 0;
    for (; at < text.size() && is_digit(text[at]); ++at)
      exponent = std::min(exponent * 10 + (text[at] - '0'), kExponentClamp);
    d.exponent += sign * exponent;
  }
  if (at != text.size()) return std::nullopt;
  while (d.digits != 0 && d.digits % 10 == 0) {
    d.digits /= 10;
    ++d.exponent;
  }
  if (d.digits == 0) d.exponent = kZeroExponent;
  return d;
}

// The decimal as an integer count of units of 10^exponent, when that is exact and fits
// in 53 bits.
std::optional<std::int64_t> units_of(const Decimal& d, int exponent) {
  std::int64_t units = d.digits;
  for (int e = d.exponent; e > exponent && units != 0; --e) {
    if (units > kExactLimit / 10) return std::nullopt;
    units *= 10;
  }
  return d.negative ? -units : units;
}

// units x 10^exponent written out in decimal: no exponent, no trailing zeros after the
// point, no point when nothing follows it.
std::string decimal_text(std::int64_t units, int exponent) {
  std::string digits = std::to_string(units < 0 ? -units : units);
  if (exponent >= 0) {
    if (units != 0) digits.append(static_cast<std::size_t>(exponent), '0');
  } else {
    const auto decimals = static_cast<std::size_t>(-exponent);
    if (digits.size() <= decimals) digits.insert(0, decimals - digits.size() + 1, '0');
    digits.insert(digits.size() - decimals, 1, '.');
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
  }
  return units < 0 ? "-" + digits : digits;
}

std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string not_a_number(std::string_view text) {
  return quoted(text) + " is neither a number nor a range start:stop:step";
}

bool is_small_integer(double value) {
  return value == std::trunc(value) && value >= -32768 && value <= 32767;
}

// The number the dialog stores for the answer `text`: its real-number conversion,
// rounded to 64 bits as an answer is stored. Nothing when the dialog would stop the
// run instead (205, beyond the 64-bit range).
std::optional<double> dialog_value(std::string_view text) {
  const RealToken token = parse_real_token(text);
  if (token.code != 0) return std::nullopt;
  const Real stored = token.value;
  return stored.value();
}

std::string beyond_range(std::string_view text) {
  return quoted(text) + " is beyond the range of 64-bit numbers";
}

// A value of a range: units x 10^exponent, converted as the dialog converts its
// decimal text.
double range_value(std::int64_t units, int exponent) {
  return *dialog_value(decimal_text(units, exponent));
}

tool::Result<CellValues> read_number(std::string_view text, CellKind kind) {
  if (!decimal_of(text)) return tool::Outcome::bad_input(not_a_number(text));
  const std::optional<double> value = dialog_value(text);
  if (!value) return tool::Outcome::bad_input(beyond_range(text));
  if (kind == CellKind::Integer && !is_small_integer(*value))
    return tool::Outcome::bad_input(quoted(text) + " is not an integer from -32768 to 32767");
  return CellValues::single(*value, text);
}

std::vector<std::string_view> split_range(std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t colon; (colon = text.find(':')) != std::string_view::npos;) {
    parts.push_back(text.substr(0, colon));
    text.remove_prefix(colon + 1);
  }
  parts.push_back(text);
  return parts;
}

// The range's start, stop and step as units of one common power of ten.
struct RangeUnits {
  std::int64_t start = 0, stop = 0, step = 0;
  int exponent = 0;
};

std::optional<RangeUnits> common_units(const Decimal (&parts)[3]) {
  int exponent = kZeroExponent;
  for (const Decimal& d : parts) {
    if (!d.exact) return std::nullopt;
    exponent = std::min(exponent, d.exponent);
  }
  if (exponent == kZeroExponent) exponent = 0;
  if (std::abs(exponent) > kLargestExactPower) return std::nullopt;
  const auto start = units_of(parts[0], exponent);
  const auto stop = units_of(parts[1], exponent);
  const auto step = units_of(parts[2], exponent);
  if (!start || !stop || !step) return std::nullopt;
  return RangeUnits{*start, *stop, *step, exponent};
}

bool holds_small_integers(const CellValues& values, const RangeUnits& units) {
  const double step = range_value(units.step, units.exponent);
  return is_small_integer(values.value(0)) && is_small_integer(values.value(values.count() - 1)) &&
         (values.count() == 1 || step == std::trunc(step));
}

tool::Result<CellValues> read_range(std::string_view text, CellKind kind) {
  const std::vector<std::string_view> texts = split_range(text);
  if (texts.size() != 3) return tool::Outcome::bad_input(not_a_number(text));
  Decimal parts[3];
  for (int i = 0; i < 3; ++i) {
    const std::string_view part = texts[static_cast<std::size_t>(i)];
    const std::optional<Decimal> d = decimal_of(part);
    if (!d) return tool::Outcome::bad_input(not_a_number(text));
    if (!dialog_value(part)) return tool::Outcome::bad_input(beyond_range(part));
    parts[i] = *d;
  }
  const std::optional<RangeUnits> units = common_units(parts);
  if (!units)
    return tool::Outcome::bad_input(
        "the range " + quoted(text) +
        " cannot be expanded exactly: its start, stop and step need more than "
        "15 significant digits in common");
  if (units->step == 0)
    return tool::Outcome::bad_input("the step of the range " + quoted(text) + " is zero");
  const std::int64_t distance = units->stop - units->start;
  if (distance != 0 && (distance > 0) != (units->step > 0))
    return tool::Outcome::bad_input("the step of the range " + quoted(text) +
                                    " leads away from its stop");
  const auto count = static_cast<std::uint64_t>(distance / units->step) + 1;
  const CellValues values = CellValues::range(units->start, units->step, count, units->exponent);
  if (kind == CellKind::Integer && !holds_small_integers(values, *units))
    return tool::Outcome::bad_input("the range " + quoted(text) +
                                    " has values that are not integers from -32768 to 32767");
  return values;
}

}  // namespace

CellValues CellValues::single(double value, std::string_view text) {
  CellValues values;
  values.single_ = value;
  values.single_text_ = text;
  return values;
}

CellValues CellValues::range(std::int64_t first, std::int64_t step, std::uint64_t count,
                             int exponent) {
  CellValues values;
  values.first_ = first;
  values.step_ = step;
  values.exponent_ = exponent;
  values.count_ = count;
  values.is_range_ = true;
  return values;
}

double CellValues::value(std::uint64_t i) const {
  if (!is_range_) return single_;
  return range_value(first_ + static_cast<std::int64_t>(i) * step_, exponent_);
}

std::string CellValues::text(std::uint64_t i) const {
  if (!is_range_) return single_text_;
  return decimal_text(first_ + static_cast<std::int64_t>(i) * step_, exponent_);
}

tool::Result<CellValues> read_cell(std::string_view text, CellKind kind) {
  if (text.empty()) return tool::Outcome::bad_input("the cell is empty");
  if (text.find(':') != std::string_view::npos) return read_range(text, kind);
  return read_number(text, kind);
}

}  // namespace vimtak::sweep
