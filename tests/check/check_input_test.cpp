// The check's inputs: an answers file read as the dialog reads it, and name=value
// arguments read with the dialog's conversion, each bad input named.
#include "check/check_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "core/console.h"
#include "input/answer_reader.h"
#include "input/readdata.h"
#include "spring/geometry.h"

namespace vimtak::check {
namespace {

// A descriptor from which `bytes` can be read to their end.
int descriptor_with(const std::string& bytes) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  // The bytes go into the pipe before anyone reads them, so they must fit in its buffer, as the
  // short texts here do; a longer text would block this write for good. Closing the write end
  // afterwards is what lets the reader meet the end of the input.
  EXPECT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fds[1]);
  // The caller owns this descriptor and closes it.
  return fds[0];
}

tool::Result<CheckInputs> read_file(const std::string& bytes) {
  const int fd = descriptor_with(bytes);
  tool::Result<CheckInputs> reading = read_answers_file(fd);
  ::close(fd);
  return reading;
}

// The record the dialog itself leaves after reading `bytes`.
CALCSTATE dialog_record(const std::string& bytes) {
  const int in = descriptor_with(bytes);
  // The dialog's prompts go to /dev/null, which keeps them out of the test's output.
  const int out = ::open("/dev/null", O_WRONLY);
  AnswerReader reader(in);
  Console console(out);
  CALCSTATE s{};
  READDATA(s, reader, console);
  // GEOMETRY works on the record that READDATA has filled, so the order matters; the leg's arrays
  // compared below are read after both stages.
  GEOMETRY(s);
  ::close(in);
  ::close(out);
  return s;
}

// Reals are compared by their bits, with no tolerance, so a difference in the last place fails.
void expect_same_set_up(const CALCSTATE& a, const CALCSTATE& b) {
  EXPECT_EQ(a.PRPOS, b.PRPOS);
  EXPECT_EQ(a.PARMAT, b.PARMAT);
  // A braced list in a range-for needs one element type, so the integers PRPOS and PARMAT are
  // compared apart from these members.
  for (const auto member : {&CALCSTATE::GS, &CALCSTATE::SKR, &CALCSTATE::PO, &CALCSTATE::DELN,
                            &CALCSTATE::DELK, &CALCSTATE::BN, &CALCSTATE::BK, &CALCSTATE::PYMAX,
                            &CALCSTATE::E, &CALCSTATE::GAM, &CALCSTATE::SB, &CALCSTATE::VYE,
                            &CALCSTATE::VY, &CALCSTATE::L, &CALCSTATE::XKOL, &CALCSTATE::V})
    EXPECT_EQ((a.*member).bits(), (b.*member).bits());
  // Elements 1 to 12 are compared; element 0 is left out.
  for (int i = 1; i <= 12; ++i) {
    EXPECT_EQ(a.X0[i].bits(), b.X0[i].bits());
    EXPECT_EQ(a.JX[i].bits(), b.JX[i].bits());
    EXPECT_EQ(a.DZ[i].bits(), b.DZ[i].bits());
  }
}

TEST(CheckInput, AnswersFileGivesTheDialogsOwnValues) {
  // The second text holds the dialog's odd forms: leading blanks, a word after the number, an
  // empty line, CRLF ends, exponents, a $ prefix and no final newline. 20.000000000000001 lies
  // closer to 20 than to the next 64-bit number, about 3.6e-15 above it.
  for (const std::string& bytes : {std::string("1\n600\n10\n2\n3\n20\n12\n60\n40\n"),
                                   std::string("  1 extra\r\n\n6e2\r\n10.\r\n+2\r\n$3\r\n"
                                               "20.000000000000001\r\n.12e2\r\n60\r\n40"),
                                   std::string("0\n1450\n11\n1.8\n3\n9\n8\n30\n30\n")}) {
    const tool::Result<CheckInputs> reading = read_file(bytes);
    // The assertion ends the test here on failure, before *reading is used without a value.
    ASSERT_TRUE(reading) << reading.outcome().message();
    expect_same_set_up(set_up_record(*reading), dialog_record(bytes));
  }
}

TEST(CheckInput, ArgumentsGiveTheSameValuesAsTheFile) {
  const tool::Result<CheckInputs> file = read_file("1\n600\n10\n2\n3\n20\n12\n60\n40\n");
  // The words start with bk and are not in the dialog's order, so they must be matched by name.
  // The spellings differ too: 6e2 stands for 600 and .12e2 for 12.
  const tool::Result<CheckInputs> words =
      read_answer_arguments({"bk=40", "prpos=1", "gs=6e2", "skr=10.", "po=+2", "parmat=$3",
                             "deln=20", "delk=.12e2", "bn=60"});
  ASSERT_TRUE(file) << file.outcome().message();
  ASSERT_TRUE(words) << words.outcome().message();
  expect_same_set_up(set_up_record(*words), set_up_record(*file));
}

struct BadInput {
  std::string what;
  std::vector<std::string_view> words;  // empty: `file` is read instead
  std::string file;
  std::string message;
};

const std::vector<std::string_view> kGood = {"prpos=1", "gs=600",  "skr=10", "po=2", "parmat=3",
                                             "deln=20", "delk=12", "bn=60",  "bk=40"};

// Swaps in one word by its name: "gs=12,5" has the name gs and takes the place of "gs=600", while
// the other eight stay good. A name that kGood lacks would leave the list unchanged.
std::vector<std::string_view> good_but(std::string_view replaced) {
  std::vector<std::string_view> words;
  const std::string_view name = replaced.substr(0, replaced.find('='));
  for (const std::string_view w : kGood)
    words.push_back(w.substr(0, w.find('=')) == name ? replaced : w);
  return words;
}

TEST(CheckInput, BadInputNamesTheAnswer) {
  // The cases "unknown" and "twice" also lack most answers, so they show that these faults are
  // reported ahead of a missing answer. Messages for arguments quote the bad text; those for a
  // file do not.
  const std::vector<BadInput> cases = {
      {"comma", good_but("gs=12,5"), "",
       "answer 2 (gs, the aircraft weight): \"12,5\" is not a number"},
      {"unit", good_but("skr=10m2"), "", "answer 3 (skr, the wing area): \"10m2\" is not a number"},
      {"empty", good_but("po="), "", "answer 4 (po, the tyre pressure): \"\" is not a number"},
      {"real material", good_but("parmat=1.0"), "",
       "answer 5 (parmat, the spring material): \"1.0\" is not an integer"},
      {"integer range", good_but("prpos=40000"), "",
       "answer 1 (prpos, the landing case): \"40000\" is not an integer from -32768 to 32767"},
      {"double range", good_but("bk=1e309"), "",
       "answer 9 (bk, the wheel-end width): \"1e309\" is beyond the range of 64-bit numbers"},
      {"unknown", {"prpos=1", "weight=600"}, "", "unknown answer \"weight\""},
      {"twice", {"prpos=1", "prpos=0"}, "", "answer 1 (prpos, the landing case) is given twice"},
      {"missing",
       {"prpos=1", "gs=600", "skr=10", "po=2", "parmat=3", "deln=20", "delk=12", "bn=60"},
       "",
       "answer 9 (bk, the wheel-end width) is missing"},
      {"file comma",
       {},
       "1\n12,5\n",
       "answer 2 (gs, the aircraft weight) is not a number, or the input ended before it"},
      {"file ends",
       {},
       "1\n600\n",
       "answer 3 (skr, the wing area) is not a number, or the input ended before it"},
      {"file integer range",
       {},
       "1\n600\n10\n2\n70000\n",
       "answer 5 (parmat, the spring material) is not an integer from -32768 to 32767"},
      {"file real material",
       {},
       "1\n600\n10\n2\n3.5\n",
       "answer 5 (parmat, the spring material) is not an integer"},
      {"file double range",
       {},
       "1\n1e400\n",
       "answer 2 (gs, the aircraft weight) is beyond the range of 64-bit numbers"},
  };
  for (const BadInput& c : cases) {
    const tool::Result<CheckInputs> reading =
        c.words.empty() ? read_file(c.file) : read_answer_arguments(c.words);
    ASSERT_FALSE(reading) << c.what;
    EXPECT_EQ(reading.outcome().failure(), tool::Failure::BadInput) << c.what;
    EXPECT_EQ(reading.outcome().message(), c.message) << c.what;
  }
}

TEST(CheckInput, TellsAnswerArgumentsFromOtherWords) {
  EXPECT_TRUE(is_answer_argument("gs=600"));
  // An unknown name or an empty value still counts as an answer argument, so that
  // read_answer_arguments can name the fault, as in "unknown answer "weight"".
  EXPECT_TRUE(is_answer_argument("weight="));
  EXPECT_FALSE(is_answer_argument("=600"));
  EXPECT_FALSE(is_answer_argument("--json"));
  // An equals sign is not enough: a word that starts with dashes stays an option.
  EXPECT_FALSE(is_answer_argument("--json=x.json"));
  EXPECT_FALSE(is_answer_argument("600"));
}

}  // namespace
}  // namespace vimtak::check
