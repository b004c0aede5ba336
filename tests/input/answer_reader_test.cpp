// Reading answers from the console input: blanks, tokens, the line discard, code 26
// and the end of the input. Each row feeds its bytes through a pipe and reads a
// sequence of answers from it, as the dialog does.
#include "input/answer_reader.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "byte_pipe.h"
#include "support/expected_answers.h"

namespace vimtak::testing {
namespace {

using namespace std::chrono_literals;

struct ReadCase {
  const char* name;
  std::string input;
  std::vector<Expected> answers;  // read one after another
};

// A literal that holds NUL bytes, all of it.
template <std::size_t N>
std::string with_nul_bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

class ReadAnswers : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadAnswers, GivesEachAnswerInTurn) {
  const ReadCase& c = GetParam();
  InputPipe input(c.input);
  AnswerReader reader(input.fd());
  expect_answers(reader, c.answers);
}

INSTANTIATE_TEST_SUITE_P(
    Blanks, ReadAnswers,
    ::testing::Values(
        ReadCase{"spaces_and_tabs", " \t 42\n", {integer(42)}},
        ReadCase{"across_lines", "\n\r\n \t\n\r  7\n8\n", {integer(7), integer(8)}},
        ReadCase{"empty_lines_between_answers", "1\n\n\n\n800\n", {integer(1), real(800)}},
        ReadCase{"control_characters", std::string("\x01\x1F\x7") + " 5\n", {integer(5)}},
        ReadCase{
            "nul_bytes_are_blanks", with_nul_bytes("\0\0 7\0junk\n9\n"), {integer(7), integer(9)}},
        ReadCase{"form_feed_and_vertical_tab", "\f\v3\f4\n5\n", {integer(3), integer(5)}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Tokens, ReadAnswers,
    ::testing::Values(
        ReadCase{"second_number_dropped", "1 2\n3\n", {integer(1), integer(3)}},
        ReadCase{"number_with_blank_inside", "1 500\n2\n", {real(1), real(2)}},
        ReadCase{"tab_ends_token", "6\t7\n8\n", {real(6), real(8)}},
        ReadCase{"rest_of_line_dropped", "25 mm thick, root\n12\n", {real(25), real(12)}},
        // Every character above code 32 belongs to the token.
        ReadCase{"comma_in_token", "12,5\n", {real(0, kUnreadable)}},
        ReadCase{"unit_in_token", "800\xAA\xA3\n", {real(0, kUnreadable)}},
        ReadCase{"delete_in_token", "5\x7F\n", {integer(0, kUnreadable)}},
        ReadCase{"byte_FF_in_token", "5\xFF\n", {real(0, kUnreadable)}},
        ReadCase{"byte_A0_in_token", "5\xA0\n", {real(0, kUnreadable)}},
        // 255 characters are kept: the 255th digit counts, the 256th does not.
        ReadCase{"token_of_255", std::string(254, '0') + "7\n3\n", {integer(7), integer(3)}},
        ReadCase{"token_of_256", std::string(255, '0') + "7\n3\n", {integer(0), integer(3)}},
        ReadCase{"cut_rest_dropped_with_line",
                 std::string(255, '0') + "98 76\n5\n",
                 {integer(0), integer(5)}},
        ReadCase{"cut_real", "1" + std::string(300, '0') + "\n4\n", {real(1e254), real(4)}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    IntegerRange, ReadAnswers,
    ::testing::Values(ReadCase{"largest", "32767\n", {integer(32767)}},
                      ReadCase{"smallest", "-32768\n", {integer(-32768)}},
                      ReadCase{"above_largest", "32768\n", {integer(0, kOutOfRange)}},
                      ReadCase{"below_smallest", "-32769\n", {integer(0, kOutOfRange)}},
                      ReadCase{"landing_case_40000", "40000\n", {integer(0, kOutOfRange)}},
                      ReadCase{"hex_above_largest", "$8000\n", {integer(0, kOutOfRange)}},
                      ReadCase{"hex_smallest", "$FFFF8000\n", {integer(-32768)}},
                      ReadCase{"hex_minus_one", "$FFFFFFFF\n", {integer(-1)}},
                      ReadCase{"readable_32_bit_limit", "2147483647\n", {integer(0, kOutOfRange)}},
                      ReadCase{
                          "beyond_32_bits_unreadable", "2147483648\n", {integer(0, kUnreadable)}},
                      ReadCase{"point_unreadable", "1.0\n", {integer(0, kUnreadable)}},
                      ReadCase{"real_beyond_64_bits", "1e309\n", {real(0, kBeyondRange)}}),
    [](const auto& info) { return std::string(info.param.name); });

// The line discard drops up to and including LF, CR LF or a lone CR. Whether the
// line end was dropped whole shows at the end of the input: a real answer that finds
// nothing more is unreadable, one that first skips a leftover blank is 0.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, ReadAnswers,
    ::testing::Values(
        ReadCase{"lf", "1\n2\n", {integer(1), integer(2)}},
        ReadCase{"cr_lf", "1\r\n2\r\n", {integer(1), integer(2)}},
        ReadCase{"lone_cr", "1\r2\r", {integer(1), integer(2)}},
        ReadCase{"mixed", "1\r\n2\r3\n4", {integer(1), integer(2), integer(3), integer(4)}},
        ReadCase{"lf_dropped_whole", "5\n", {real(5), real(0, kUnreadable)}},
        ReadCase{"cr_lf_dropped_whole", "5\r\n", {real(5), real(0, kUnreadable)}},
        ReadCase{"lone_cr_dropped_whole", "5\r", {real(5), real(0, kUnreadable)}},
        ReadCase{"one_line_end_only", "5\n\n", {real(5), real(0)}},
        ReadCase{"cr_then_cr", "5\r\r", {real(5), real(0)}},
        ReadCase{"lf_then_cr", "5\n\r", {real(5), real(0)}},
        ReadCase{"rest_then_cr_lf", "5 junk\r\n", {real(5), real(0, kUnreadable)}},
        ReadCase{"no_line_end", "5", {real(5), real(0, kUnreadable)}}),
    [](const auto& info) { return std::string(info.param.name); });

// When the input ends: an integer answer is 0 without error; a real answer is
// unreadable when nothing at all was left, 0 when blanks were skipped first, and
// unreadable again when the blanks run into code 26.
INSTANTIATE_TEST_SUITE_P(
    EndOfInput, ReadAnswers,
    ::testing::Values(
        ReadCase{"integer_nothing", "", {integer(0)}},
        ReadCase{"integer_after_blanks", " \n ", {integer(0)}},
        ReadCase{"integer_end_mark", kEndMark, {integer(0)}},
        ReadCase{"integer_blanks_then_end_mark", " \n " + kEndMark, {integer(0)}},
        ReadCase{"real_nothing", "", {real(0, kUnreadable)}},
        ReadCase{"real_after_blanks", " \n ", {real(0)}},
        ReadCase{"real_after_empty_line", "\n", {real(0)}},
        ReadCase{"real_end_mark", kEndMark, {real(0, kUnreadable)}},
        ReadCase{"real_blanks_then_end_mark", " \n " + kEndMark, {real(0, kUnreadable)}},
        ReadCase{"every_later_read_ends_too", "", {integer(0), real(0, kUnreadable), integer(0)}},
        ReadCase{"landing_case_then_weight", "", {integer(0), real(0, kUnreadable)}},
        ReadCase{
            "two_lines_then_wing_area", "1\n800\n", {integer(1), real(800), real(0, kUnreadable)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Code 26 ends the input wherever it stands and is never consumed: nothing after it
// is read, by any later answer.
INSTANTIATE_TEST_SUITE_P(
    EndMark, ReadAnswers,
    ::testing::Values(ReadCase{"first_character",
                               kEndMark + "5\n6\n",
                               {integer(0), integer(0), real(0, kUnreadable)}},
                      ReadCase{"ends_a_token",
                               "12" + kEndMark + "34\n5\n",
                               {integer(12), integer(0), real(0, kUnreadable)}},
                      ReadCase{"stops_the_line_discard",
                               "7 junk" + kEndMark + "\n8\n",
                               {integer(7), integer(0), real(0, kUnreadable)}},
                      ReadCase{"after_a_line",
                               "7\n" + kEndMark + "\n8\n",
                               {integer(7), real(0, kUnreadable), real(0, kUnreadable)}},
                      ReadCase{"ends_a_real_token",
                               "2.5" + kEndMark + "e3\n",
                               {real(2.5), real(0, kUnreadable)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadToken, KeepsAtMost255Characters) {
  InputPipe input(std::string(300, 'a') + " b\nnext\n");
  AnswerReader reader(input.fd());
  const AnswerToken first = reader.read_token();
  EXPECT_EQ(first.token, std::string(255, 'a'));
  reader.discard_line();
  EXPECT_EQ(reader.read_token().token, "next");
}

// Deliveries as a console makes them: one line each, the next only after the
// program has taken the answer.

TEST(ReadAnswerFromConsole, TokenSpansTwoDeliveries) {
  InputPipe input([](const InputPipe::Deliver& deliver) {
    deliver("12");
    std::this_thread::sleep_for(50ms);
    deliver("34\n");
  });
  AnswerReader reader(input.fd());
  EXPECT_EQ(reader.read_integer().value, 1234);
}

TEST(ReadAnswerFromConsole, EmptyLinesKeepItWaitingForTheAnswer) {
  InputPipe input([](const InputPipe::Deliver& deliver) {
    deliver("\n");
    std::this_thread::sleep_for(30ms);
    deliver("  \r\n");
    std::this_thread::sleep_for(30ms);
    deliver("2.5\n");
  });
  AnswerReader reader(input.fd());
  const RealAnswer got = reader.read_real();
  EXPECT_EQ(got.code, kOk);
  EXPECT_EQ(static_cast<double>(got.value), 2.5);
}

class AnswerLineEnd : public ::testing::TestWithParam<std::string> {};

// The answer is complete with its line end: the reader must not wait for the next
// line, which the user types only after seeing the next question.
TEST_P(AnswerLineEnd, AnswerIsTakenWithoutWaitingForTheNextLine) {
  const std::string line_end = GetParam();
  std::promise<void> first_taken;
  std::future<void> taken = first_taken.get_future();
  bool reader_waited = false;
  {
    InputPipe input([&](const InputPipe::Deliver& deliver) {
      deliver("5" + line_end);
      reader_waited = taken.wait_for(5s) == std::future_status::timeout;
      deliver("7" + line_end);
    });
    AnswerReader reader(input.fd());
    EXPECT_EQ(reader.read_integer().value, 5);
    first_taken.set_value();
    EXPECT_EQ(reader.read_integer().value, 7);
  }
  EXPECT_FALSE(reader_waited) << "the first answer was read only after the second line came";
}

INSTANTIATE_TEST_SUITE_P(LineEnds, AnswerLineEnd, ::testing::Values("\n", "\r\n"),
                         [](const auto& info) { return info.param == "\n" ? "lf" : "cr_lf"; });

// After code 26 the input has ended for good: later answers must not wait for more
// input, even while the console stays open.
TEST(ReadAnswerFromConsole, EndMarkEndsTheInputWhileTheConsoleStaysOpen) {
  std::promise<void> done_reading;
  std::future<void> done = done_reading.get_future();
  InputPipe input([&](const InputPipe::Deliver& deliver) {
    deliver("5\n" + kEndMark);
    done.wait_for(5s);
    deliver("6\n");
  });
  AnswerReader reader(input.fd());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(reader.read_integer().value, 5);
  const IntegerAnswer at_mark = reader.read_integer();
  const RealAnswer after_mark = reader.read_real();
  reader.discard_line();
  const auto waited = std::chrono::steady_clock::now() - start;
  done_reading.set_value();
  EXPECT_EQ(at_mark.code, kOk);
  EXPECT_EQ(at_mark.value, 0);
  EXPECT_EQ(after_mark.code, kUnreadable);
  EXPECT_LT(waited, 2s) << "a read after code 26 waited for more input";
}

// A line of 128 MB, delivered in 64 KB pieces, is read through and dropped: the next
// line's answer is read, and the reader's memory does not grow with the line.
TEST(ReadAnswerFromConsole, HugeLineIsDroppedWithBoundedMemory) {
  constexpr std::size_t kPiece = 64 * 1024;
  constexpr std::size_t kPieces = 2048;
  const auto max_rss_kb = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
  };
  const long before_kb = max_rss_kb();
  InputPipe input([](const InputPipe::Deliver& deliver) {
    const std::string piece(kPiece, '9');
    deliver("3 ");
    for (std::size_t k = 0; k < kPieces; ++k) deliver(piece);
    deliver("\n");
    for (std::size_t k = 0; k < kPieces; ++k)
      deliver(piece);  // a second huge line: its token is cut after 255 digits
    deliver("\n4\n");
  });
  AnswerReader reader(input.fd());
  EXPECT_EQ(reader.read_integer().value, 3);
  const RealAnswer cut = reader.read_real();
  EXPECT_EQ(cut.code, kOk);
  EXPECT_NEAR(static_cast<double>(cut.value), 1e255, 1e240);
  EXPECT_EQ(reader.read_integer().value, 4);
  EXPECT_LT(max_rss_kb() - before_kb, 16 * 1024) << "kB more than before the huge lines";
}

}  // namespace
}  // namespace vimtak::testing
