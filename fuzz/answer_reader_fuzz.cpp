// Fuzzing the reading of answers: arbitrary bytes as the console input.
//
// The first byte of a fuzz input steers the run, the rest is the console input:
//   bit 0     how the input arrives: 0 = a file holding every byte, then its end;
//             1 = a pipe holding the bytes up to and including the first code 26 and
//             kept open, read without waiting, so a reader that looks past the 26
//             finds "no data yet" and, taking that for the end, gives itself away;
//   bits 1-7  the seed of the sequence of reads: integer answers, real answers, bare
//             tokens and bare line discards, in an order the seed picks.
// The reads go on until the input is used up, then a few more, which must all see the
// end. Every result is compared with a plain model of the reading rules that works on
// positions in the byte string:
//   - blanks are codes 0 to 32; a token is at most 255 characters;
//   - the line discard ends after LF, after CR LF, or after a lone CR;
//   - code 26 ends the input for good and is never consumed;
//   - an integer answer is 0, a value from -32768 to 32767, 106 or 201, exactly as an
//     independent conversion of the token gives it; a real answer is 0 or 106 by the
//     end-of-input rules, 106 when the token breaks the real grammar, otherwise a
//     finite value within the 64-bit range close to the correctly rounded decimal,
//     or 205 when that lies beyond the 64-bit range.
// Floating-point traps are on while the reader works, as they are in the program: a
// conversion that raises division by zero, invalid or overflow crashes the fuzzer.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/run_error.h"
#include "floating_point_traps.h"
#include "input/answer_reader.h"

namespace vimtak {
namespace {

constexpr std::size_t kMaxToken = 255;
constexpr char kEndMark = 26;
constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';

// The largest magnitude that still rounds to a finite 64-bit number, 2^1024 - 2^970.
constexpr long double kLargestStorable = 0x1.fffffffffffff8p+1023L;
// How far the reader's extended-precision digit gathering and scaling may stray from
// the correctly rounded value; far above its real error, far below any wrong digit.
constexpr long double kRealTolerance = 1e-15L;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "contract broken: %s\n", what.c_str());
  std::abort();
}

void require(bool holds, const std::string& what) {
  if (!holds) fail(what);
}

std::string printable(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 33 && c < 127) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

// ---- The model: the reading rules as positions in the byte string ----

struct ModelToken {
  std::string_view token;
  bool skipped_blanks = false;
  TokenEnd end = TokenEnd::Found;
};

class ReadingModel {
 public:
  explicit ReadingModel(std::string_view input) : input_(input) {
    const std::size_t mark = input.find(kEndMark);
    has_mark_ = mark != std::string_view::npos;
    limit_ = has_mark_ ? mark : input.size();
  }

  bool at_end() const { return at_ == limit_; }

  ModelToken read_token() {
    ModelToken result;
    while (at_ < limit_ && is_blank(input_[at_])) {
      ++at_;
      result.skipped_blanks = true;
    }
    const std::size_t start = at_;
    while (at_ < limit_ && !is_blank(input_[at_]) && at_ - start < kMaxToken) ++at_;
    result.token = input_.substr(start, at_ - start);
    if (result.token.empty()) result.end = has_mark_ ? TokenEnd::EndMark : TokenEnd::EndOfInput;
    return result;
  }

  void discard_line() {
    while (at_ < limit_) {
      const char c = input_[at_++];
      if (c == kLineFeed) return;
      if (c == kCarriageReturn) {
        if (at_ < limit_ && input_[at_] == kLineFeed) ++at_;
        return;
      }
    }
  }

 private:
  static bool is_blank(char c) { return static_cast<unsigned char>(c) <= 32; }

  std::string_view input_;
  std::size_t limit_ = 0;
  bool has_mark_ = false;
  std::size_t at_ = 0;
};

// The integer answer a token must give, worked out with std::from_chars on the
// digits after the sign and the base prefix.
IntegerAnswer expected_integer(std::string_view token) {
  constexpr IntegerAnswer kUnreadable{0, error_code::kInvalidNumber};
  bool negative = false;
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
    negative = token[0] == '-';
    token.remove_prefix(1);
  }
  int base = 10;
  if (token.starts_with("0x") || token.starts_with("0X")) {
    base = 16;
    token.remove_prefix(2);
  } else if (!token.empty() && std::string_view("$xX%&").find(token[0]) != std::string_view::npos) {
    base = token[0] == '%' ? 2 : token[0] == '&' ? 8 : 16;
    token.remove_prefix(1);
  }
  if (token.empty()) return kUnreadable;
  std::uint64_t magnitude = 0;
  const auto [end, error] =
      std::from_chars(token.data(), token.data() + token.size(), magnitude, base);
  if (error != std::errc() || end != token.data() + token.size()) return kUnreadable;
  std::int64_t value = 0;
  if (base == 10) {
    if (magnitude > (negative ? 2147483648u : 2147483647u)) return kUnreadable;
    value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  } else {
    if (magnitude > 0xFFFFFFFFu) return kUnreadable;
    // A 32-bit two's-complement pattern; the minus sign negates what it stands for.
    std::int64_t pattern = static_cast<std::int64_t>(magnitude);
    if (pattern >= 0x80000000) pattern -= 0x100000000;
    value = negative ? -pattern : pattern;
    if (value == 0x80000000) value = -value;  // negating -2^31 in 32 bits gives -2^31 again
  }
  if (value < -32768 || value > 32767) return {0, error_code::kRangeCheck};
  return {static_cast<std::int16_t>(value), 0};
}

// Whether a token follows the real grammar: sign, digits with an optional point and
// at least one digit, optional exponent with its own sign and at least one digit.
bool is_real_text(std::string_view t) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    return i - from;
  };
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t mantissa_digits = digits();
  if (i < t.size() && t[i] == '.') {
    ++i;
    mantissa_digits += digits();
  }
  if (mantissa_digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == t.size();
}

void check_real_value(std::string_view token, const RealAnswer& got) {
  const std::string what = "real answer for token \"" + printable(token) + "\"";
  require(got.code == 0 || got.code == error_code::kOverflow,
          what + ": a readable real gives 0 or 205, got " + std::to_string(got.code));
  const std::string text(token);
  const long double exact = std::strtold(text.c_str(), nullptr);  // correctly rounded
  const long double magnitude = std::fabs(exact);
  if (got.code == error_code::kOverflow) {
    require(magnitude >= kLargestStorable * (1 - kRealTolerance),
            what + ": 205 for a value within the 64-bit range");
    return;
  }
  require(magnitude <= kLargestStorable * (1 + kRealTolerance),
          what + ": code 0 for a value beyond the 64-bit range");
  const double stored = static_cast<double>(got.value);
  require(std::isfinite(stored) && std::fabs(got.value) < kLargestStorable,
          what + ": code 0 with a value that is not a finite 64-bit number");
  const double wanted = static_cast<double>(exact);
  require(std::signbit(stored) == std::signbit(wanted), what + ": wrong sign");
  const double bound = kRealTolerance * std::fmax(std::fabs(stored), std::fabs(wanted));
  require(std::fabs(stored - wanted) <= bound + DBL_TRUE_MIN, what + ": value too far off");
}

// ---- The input's delivery ----

// A descriptor from which the reader takes the input; closed with the object.
class Delivery {
 public:
  Delivery(std::string_view input, bool open_after_mark) {
    const std::size_t mark = input.find(kEndMark);
    constexpr std::size_t kPipeCapacity = 65536;
    if (open_after_mark && mark < kPipeCapacity) {
      make_open_pipe(input.substr(0, mark + 1));
    } else {
      make_file(input);
    }
  }
  ~Delivery() {
    if (read_end_ >= 0) ::close(read_end_);
    if (write_end_ >= 0) ::close(write_end_);
  }
  Delivery(const Delivery&) = delete;
  Delivery& operator=(const Delivery&) = delete;

  int fd() const { return read_end_; }

 private:
  void make_file(std::string_view bytes) {
    read_end_ = ::memfd_create("answers", 0);
    require(read_end_ >= 0, "memfd_create failed");
    write_all(read_end_, bytes);
    require(::lseek(read_end_, 0, SEEK_SET) == 0, "lseek failed");
  }
  // Everything up to the 26 waits in the pipe; the writer stays, silent.
  void make_open_pipe(std::string_view bytes) {
    int ends[2];
    require(::pipe2(ends, O_NONBLOCK) == 0, "pipe failed");
    read_end_ = ends[0];
    write_end_ = ends[1];
    write_all(write_end_, bytes);
  }
  static void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      require(n > 0, "write failed");
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  int read_end_ = -1;
  int write_end_ = -1;
};

// ---- The reads ----

enum class Read { Integer, Real, Token, Discard };

// A xorshift sequence of reads; answers come three times as often as bare stages.
class ReadChooser {
 public:
  explicit ReadChooser(std::uint8_t seed) : state_(0x9E3779B9u ^ (seed * 0x01000193u)) {}
  Read next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    switch (state_ % 8) {
      case 0:
      case 1:
      case 2:
        return Read::Integer;
      case 3:
      case 4:
      case 5:
        return Read::Real;
      case 6:
        return Read::Token;
      default:
        return Read::Discard;
    }
  }

 private:
  std::uint32_t state_;
};

void check_token(const ModelToken& want, const AnswerToken& got, const std::string& where) {
  require(got.token.size() <= kMaxToken, where + ": token longer than 255 characters");
  require(got.token == want.token, where + ": token \"" + printable(got.token) + "\", expected \"" +
                                       printable(want.token) + "\"");
  require(got.skipped_blanks == want.skipped_blanks,
          where + ": skipped_blanks " + std::to_string(got.skipped_blanks) + ", expected " +
              std::to_string(want.skipped_blanks));
  require(got.end == want.end, where + ": token end " + std::to_string(static_cast<int>(got.end)) +
                                   ", expected " + std::to_string(static_cast<int>(want.end)));
}

void check_integer(const ModelToken& token, const IntegerAnswer& got, const std::string& where) {
  require(got.code == 0 || got.code == error_code::kInvalidNumber ||
              got.code == error_code::kRangeCheck,
          where + ": integer answer with code " + std::to_string(got.code));
  const IntegerAnswer want =
      token.end == TokenEnd::Found ? expected_integer(token.token) : IntegerAnswer{0, 0};
  require(got.code == want.code, where + ": integer code " + std::to_string(got.code) +
                                     ", expected " + std::to_string(want.code) + " for \"" +
                                     printable(token.token) + "\"");
  if (want.code == 0) {
    require(got.value == want.value, where + ": integer " + std::to_string(got.value) +
                                         ", expected " + std::to_string(want.value));
  }
}

void check_real(const ModelToken& token, const RealAnswer& got, const std::string& where) {
  require(
      got.code == 0 || got.code == error_code::kInvalidNumber || got.code == error_code::kOverflow,
      where + ": real answer with code " + std::to_string(got.code));
  if (token.end != TokenEnd::Found) {
    // Nothing at all, or code 26 after any blanks: unreadable; the plain end after
    // blanks: 0.
    const bool unreadable = !token.skipped_blanks || token.end == TokenEnd::EndMark;
    require(got.code == (unreadable ? error_code::kInvalidNumber : 0),
            where + ": real at the end of the input with code " + std::to_string(got.code));
    if (got.code == 0) require(got.value == 0, where + ": real at the end of the input is not 0");
    return;
  }
  if (!is_real_text(token.token)) {
    require(got.code == error_code::kInvalidNumber, where + ": \"" + printable(token.token) +
                                                        "\" is no real, yet code " +
                                                        std::to_string(got.code));
    return;
  }
  check_real_value(token.token, got);
}

void run_reads(std::string_view input, bool open_after_mark, std::uint8_t seed) {
  Delivery delivery(input, open_after_mark);
  AnswerReader reader(delivery.fd());
  ReadingModel model(input);
  ReadChooser chooser(seed);
  int reads_at_end = 0;
  for (int step = 1; reads_at_end < 4; ++step) {
    if (model.at_end()) ++reads_at_end;
    const std::string where = "read " + std::to_string(step);
    switch (chooser.next()) {
      case Read::Integer: {
        IntegerAnswer got;
        {
          FloatingPointTraps traps;
          got = reader.read_integer();
        }
        const ModelToken token = model.read_token();
        model.discard_line();
        check_integer(token, got, where);
        break;
      }
      case Read::Real: {
        RealAnswer got;
        {
          FloatingPointTraps traps;
          got = reader.read_real();
        }
        const ModelToken token = model.read_token();
        model.discard_line();
        check_real(token, got, where);
        break;
      }
      case Read::Token: {
        const AnswerToken got = reader.read_token();
        check_token(model.read_token(), got, where);
        break;
      }
      case Read::Discard:
        reader.discard_line();
        model.discard_line();
        break;
    }
  }
  // The reader has seen the end; from here every token search must report it as the
  // model does, code 26 included, which a reader that consumed it would no longer see.
  check_token(model.read_token(), reader.read_token(), "token after the end");
}

}  // namespace
}  // namespace vimtak

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t control = data[0];
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  vimtak::run_reads(input, (control & 1) != 0, static_cast<std::uint8_t>(control >> 1));
  return 0;
}
