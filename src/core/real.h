// The program's real number: stored as a 64-bit double, computed in 80-bit extended.
//
// Every named quantity of a run is a `Real`. Reading one widens it to `long double`
// before the first operation, so a formula written with Reals is evaluated entirely in
// extended precision (64-bit significand, round to nearest), left to right as written;
// assigning the result rounds it once to 64 bits. A store that overflows the 64-bit
// range raises the floating-point overflow exception like any other operation.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vimtak {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the program's arithmetic needs the 80-bit extended format");
static_assert(LDBL_MANT_DIG == 64, "the program's arithmetic needs a 64-bit significand");

using Extended = long double;

class Real {
 public:
  constexpr Real() = default;
  constexpr Real(Extended value)  // NOLINT(google-explicit-constructor)
      : stored_(static_cast<double>(value)) {}

  constexpr Real& operator=(Extended value) {
    stored_ = static_cast<double>(value);
    return *this;
  }

  constexpr operator Extended() const { return stored_; }  // NOLINT(google-explicit-constructor)

  // The stored 64-bit value itself, for output and for exact comparisons in tests.
  constexpr double value() const { return stored_; }
  std::uint64_t bits() const {
    std::uint64_t out = 0;
    std::memcpy(&out, &stored_, sizeof out);
    return out;
  }

 private:
  double stored_ = 0.0;
};

}  // namespace vimtak
