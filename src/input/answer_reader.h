// Reading the answers of the dialog from the console input.
//
// The input is consumed through a small buffer refilled as it empties, so memory
// stays bounded whatever arrives: a line of many megabytes, or an input without any
// line end, is read and dropped, never held whole. The character with code 26 marks
// the end of the input: it is never consumed, and every later read sees the end.
//
// An answer is read in three stages: blanks (codes 0 to 32) are skipped across lines;
// the token runs up to the next blank, the end of the input or code 26, and keeps at
// most 255 characters; the line discard then drops the rest of the line up to and
// including its line end (LF, CR LF or a lone CR).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vimtak {

// How the search for an answer's token ended when it found no token.
enum class TokenEnd {
  Found,       // a token was read
  EndOfInput,  // the input ended
  EndMark,     // code 26 stands next
};

struct AnswerToken {
  std::string_view token;       // valid until the next read
  bool skipped_blanks = false;  // at least one blank was skipped before the token
  TokenEnd end = TokenEnd::Found;
};

// What reading an answer gives: the number, or the run-time error code that stops
// the run (106 unreadable, 201 out of range, 205 beyond the 64-bit range).
struct IntegerAnswer {
  std::int16_t value = 0;
  int code = 0;
};
struct RealAnswer {
  long double value = 0;
  int code = 0;
};

class AnswerReader {
 public:
  static constexpr std::size_t kMaxToken = 255;
  static constexpr int kEndMark = 26;

  explicit AnswerReader(int fd) : fd_(fd) {}
  AnswerReader(const AnswerReader&) = delete;
  AnswerReader& operator=(const AnswerReader&) = delete;

  // Skips blanks and reads one token (stages 1 and 2), without the line discard.
  AnswerToken read_token();
  // Drops the rest of the current line and its line end (stage 3).
  void discard_line();

  // A whole answer: token, line discard, conversion. Nothing here stops the run.
  IntegerAnswer read_integer();
  RealAnswer read_real();

 private:
  // The next character, or -1 at the end of the input (code 26 included).
  int peek();
  void consume() { ++next_; }

  int fd_;
  std::array<char, 4096> buffer_{};
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
  bool ended_ = false;
  std::array<char, kMaxToken> token_{};
};

}  // namespace vimtak
