// Boundary inputs kept from fuzzing the answer reader. The reader fills its 4 KiB
// buffer from the start of the input, so a file holding these bytes puts a line end,
// a token or code 26 exactly where one fill ends and the next begins: the places
// where a reader forgets what it had, reads a byte twice, or takes a byte it must
// not take. Each row reads a sequence of answers, as the dialog does.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "input/answer_reader.h"
#include "support/expected_answers.h"

namespace vimtak::testing {
namespace {

constexpr std::size_t kFill = 4096;  // bytes the reader takes from the input at once

// An anonymous file holding the input: every read returns a whole fill.
class InputFile {
 public:
  explicit InputFile(const std::string& bytes) : fd_(::memfd_create("answers", 0)) {
    if (fd_ < 0) throw std::runtime_error("memfd_create failed");
    if (::write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::lseek(fd_, 0, SEEK_SET) != 0)
      throw std::runtime_error("cannot write the input file");
  }
  ~InputFile() { ::close(fd_); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  int fd() const { return fd_; }

 private:
  int fd_;
};

struct FindingCase {
  const char* name;
  std::string input;
  std::size_t boundary_byte;  // the byte that must stand at offset 4096 (or 4095)
  std::size_t boundary_at;
  std::vector<Expected> answers;
};

void PrintTo(const FindingCase& c, std::ostream* os) {
  *os << c.name;
}

// `count` blanks of one kind.
std::string blanks(std::size_t count, char blank = ' ') {
  return std::string(count, blank);
}

class AnswersAcrossFills : public ::testing::TestWithParam<FindingCase> {};

TEST_P(AnswersAcrossFills, ReadLikeAnyOtherAnswers) {
  const FindingCase& c = GetParam();
  // The row is only worth its name while its byte stands where the fills meet.
  ASSERT_GT(c.input.size(), c.boundary_at);
  ASSERT_EQ(static_cast<unsigned char>(c.input[c.boundary_at]), c.boundary_byte);
  InputFile input(c.input);
  AnswerReader reader(input.fd());
  expect_answers(reader, c.answers);
}

// How a line end is dropped shows at the end of the input: a real answer that finds
// nothing more is unreadable, one that first skips a leftover blank is 0.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, AnswersAcrossFills,
    ::testing::Values(
        // CR the last byte of the first fill, LF the first of the next: one line end.
        FindingCase{"cr_lf_split",
                    "1" + blanks(kFill - 2) + "\r\n",
                    '\n',
                    kFill,
                    {integer(1), real(0, kUnreadable)}},
        FindingCase{"cr_lf_split_then_empty_line",
                    "1" + blanks(kFill - 2) + "\r\n\n",
                    '\n',
                    kFill,
                    {integer(1), real(0)}},
        // A lone CR at the end of a fill ends the line; the next fill starts a new one.
        FindingCase{"lone_cr_at_fill_end",
                    "1" + blanks(kFill - 2) + "\r7\n",
                    '7',
                    kFill,
                    {integer(1), integer(7), real(0, kUnreadable)}},
        FindingCase{
            "cr_cr_split", "1" + blanks(kFill - 2) + "\r\r", '\r', kFill, {integer(1), real(0)}},
        // The discard runs through a whole fill of the line's rest and stops at its LF.
        FindingCase{"rest_of_line_fills_a_buffer",
                    "3 " + std::string(kFill, 'x') + "\n4\n",
                    'x',
                    kFill,
                    {integer(3), integer(4), real(0, kUnreadable)}}),
    [](const auto& info) { return std::string(info.param.name); });

// A token that the fill boundary splits is read whole; one of more than 255
// characters is cut after 255 in the next fill and its rest dropped with the line.
INSTANTIATE_TEST_SUITE_P(
    Tokens, AnswersAcrossFills,
    ::testing::Values(
        FindingCase{"integer_split",
                    blanks(kFill - 3, '\n') + "12345\n",
                    '4',
                    kFill,
                    {integer(12345), real(0, kUnreadable)}},
        FindingCase{"integer_split_out_of_range",
                    blanks(kFill - 2, '\t') + "32768\n-32768\n",
                    '7',
                    kFill,
                    {integer(0, kOutOfRange), integer(-32768)}},
        FindingCase{"real_split_at_point", blanks(kFill - 2) + "12.5e1\n", '.', kFill, {real(125)}},
        FindingCase{"cut_token_across_fills",
                    blanks(kFill - 100) + "1" + std::string(300, '0') + "\n7\n",
                    '0',
                    kFill,
                    {real(1e254), integer(7)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Code 26 as the last byte of a fill or the first of the next is still never
// consumed: the answers after it all see the end of the input, never the 5 behind it.
INSTANTIATE_TEST_SUITE_P(
    EndMark, AnswersAcrossFills,
    ::testing::Values(FindingCase{"last_byte_of_fill",
                                  blanks(kFill - 1) + kEndMark + "5\n",
                                  0x1A,
                                  kFill - 1,
                                  {integer(0), integer(0), real(0, kUnreadable)}},
                      FindingCase{"first_byte_of_next_fill",
                                  blanks(kFill) + kEndMark + "5\n",
                                  0x1A,
                                  kFill,
                                  {integer(0), integer(0), real(0, kUnreadable)}},
                      FindingCase{"ends_a_token_at_fill_end",
                                  blanks(kFill - 3) + "42" + kEndMark + "\n5\n",
                                  0x1A,
                                  kFill - 1,
                                  {integer(42), integer(0), real(0, kUnreadable)}},
                      FindingCase{"stops_the_discard_in_next_fill",
                                  "8 " + std::string(kFill - 2, 'x') + kEndMark + "\n5\n",
                                  0x1A,
                                  kFill,
                                  {integer(8), real(0, kUnreadable), integer(0)}},
                      FindingCase{"after_cr_at_fill_end",
                                  "6" + blanks(kFill - 2) + "\r" + kEndMark + "\n5\n",
                                  0x1A,
                                  kFill,
                                  {integer(6), real(0, kUnreadable), integer(0)}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vimtak::testing
