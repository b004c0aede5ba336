// Conversion of an answer's token into a number.
//
// Integer answers: optional sign; optional base prefix ("$", "x", "X", "0x", "0X" for
// hexadecimal, "%" for base 2, "&" for octal); one or more digits of that base. A
// decimal number is readable up to 2147483647 (2147483648 with a minus sign); a
// prefixed one up to 4294967295, taken as a 32-bit two's-complement value that the
// sign then negates. Real answers: optional sign, digits with an optional point (at
// least one digit), optional exponent "E"/"e" with optional sign and digits. Nothing
// else may stand in the token.
//
// These functions only convert: they never stop the run and never raise a
// floating-point exception, whatever the token holds.
#pragma once

#include <cstdint>
#include <string_view>

namespace vimtak {

struct IntegerToken {
  std::int32_t value = 0;
  int code = 0;  // 0, or 106 for a token that is no integer
};

struct RealToken {
  long double value = 0;  // already within the 64-bit range when code is 0
  int code = 0;           // 0, 106 for a token that is no real, 205 beyond the 64-bit range
};

IntegerToken parse_integer_token(std::string_view token);
RealToken parse_real_token(std::string_view token);

}  // namespace vimtak
