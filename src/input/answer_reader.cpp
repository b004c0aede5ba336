/*
 * Reads answers from a file descriptor character by character. peek refills the buffer when it is
 * used up and shows the next character, read_token gathers characters up to a blank, and
 * read_integer and read_real parse that token and then drop the rest of its line, so a second
 * value on the line is ignored.
 */
#include "input/answer_reader.h"

#include <unistd.h>

#include <cerrno>

#include "core/run_error.h"
#include "input/number_parsing.h"

namespace vimtak {
namespace {

constexpr int kEnd = -1;

bool is_blank(int c) {
  return c >= 0 && c <= 32;
}

}  // namespace

int AnswerReader::peek() {
  if (next_ == filled_ && !ended_) {
    ssize_t n = 0;
    do {
      n = ::read(fd_, buffer_.data(), buffer_.size());
    } while (n < 0 && errno == EINTR);
    next_ = 0;
    filled_ = n > 0 ? static_cast<std::size_t>(n) : 0;
    // A failed read counts as the end of the input, and no further read is tried.
    ended_ = n <= 0;
  }
  if (next_ == filled_) return kEnd;
  // Without the cast a byte of 255 could become -1, which is kEnd.
  const int c = static_cast<unsigned char>(buffer_[next_]);
  if (c == kEndMark) return kEnd;  // never consumed: the input ends here for good
  return c;
}

AnswerToken AnswerReader::read_token() {
  AnswerToken result;
  int c = peek();
  while (is_blank(c)) {
    result.skipped_blanks = true;
    consume();
    c = peek();
  }
  std::size_t size = 0;
  // A longer token is cut at kMaxToken characters; the callers' discard_line drops the remainder.
  while (c != kEnd && !is_blank(c) && size < kMaxToken) {
    token_[size++] = static_cast<char>(c);
    consume();
    c = peek();
  }
  result.token = std::string_view(token_.data(), size);
  if (size == 0) {
    const bool at_mark = next_ < filled_;  // stopped at code 26, not at the real end
    result.end = at_mark ? TokenEnd::EndMark : TokenEnd::EndOfInput;
  }
  return result;
}

void AnswerReader::discard_line() {
  for (int c = peek(); c != kEnd; c = peek()) {
    consume();
    if (c == '\n') return;
    if (c == '\r') {
      if (peek() == '\n') consume();
      return;
    }
  }
}

IntegerAnswer AnswerReader::read_integer() {
  const AnswerToken answer = read_token();
  const std::string_view token = answer.token;
  const IntegerToken parsed =
      answer.end == TokenEnd::Found ? parse_integer_token(token) : IntegerToken{0, 0};
  discard_line();
  if (parsed.code != 0) return {0, parsed.code};
  if (parsed.value < -32768 || parsed.value > 32767) return {0, error_code::kRangeCheck};
  return {static_cast<std::int16_t>(parsed.value), 0};
}

// Blanks followed by the real end of the input are no error: parsed keeps its defaults. An end
// mark, or an end with no blanks before it, is an invalid number.
RealAnswer AnswerReader::read_real() {
  const AnswerToken answer = read_token();
  RealToken parsed;
  if (answer.end == TokenEnd::Found) {
    parsed = parse_real_token(answer.token);
  } else if (!answer.skipped_blanks || answer.end == TokenEnd::EndMark) {
    parsed.code = error_code::kInvalidNumber;  // nothing at all to read
  }
  discard_line();
  return {parsed.value, parsed.code};
}

}  // namespace vimtak
