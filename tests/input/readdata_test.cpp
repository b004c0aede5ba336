// READDATA and the design set-up: the exact console bytes of the dialog, the answers
// as stored, the material table, the fixed constants and the landing case.
#include "input/readdata.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "byte_pipe.h"
#include "dialog_texts.h"
#include "support/bytes_compare.h"

namespace vimtak::testing {
namespace {

using namespace std::chrono_literals;

// The record starts value-initialised, so a field the set-up leaves alone reads as zero instead of
// leftover memory.
struct Dialog {
  CALCSTATE s{};
  std::string console;
};

// The dialog run over `input`, with its console output caught in a file.
Dialog run_dialog(std::string input) {
  // The entire input is handed over before READDATA starts, so this helper checks what is printed
  // and stored but not the timing of questions and answers. The console bytes are fetched after
  // READDATA has returned, so they cover the complete dialog.
  Dialog result;
  InputPipe answers_in(std::move(input));
  OutputFile console_out;
  AnswerReader answers(answers_in.fd());
  Console console(console_out.fd());
  READDATA(result.s, answers, console);
  result.console = console_out.bytes();
  return result;
}

// The landing speed of the operational case as the formula is written: the weight in
// newtons, per square metre of wing, its natural logarithm, a quarter of it, the
// exponential, times 0.51; the constants are extended numbers and every step is
// carried in extended precision.
double landing_speed(double GS, double SKR) {
  // The cast comes first so that the multiplication and division are extended, and the L suffixes
  // keep 9.81, 0.25 and 0.51 from being rounded to 64 bits beforehand. For GS 600 and SKR 10 the
  // loading is 588.6, its logarithm about 6.378, a quarter of that 1.594, the exponential 4.926
  // and the result about 2.512.
  const long double wing_loading = static_cast<long double>(GS) * 9.81L / SKR;
  // The long double argument selects the extended overloads of log and exp. The logarithm needs a
  // positive loading, so GS and SKR must be non-zero and of the same sign.
  const long double fourth_root = std::exp(std::log(wing_loading) * 0.25L);
  return static_cast<double>(fourth_root * 0.51L);
}

// A stored dimension: the stored answer in mm, divided by 10 in extended precision.
double in_centimetres(double answer_mm) {
  // The answer arrives already rounded to 64 bits, and the quotient is rounded to 64 bits once
  // more on return. An answer of 25 mm gives 2.5.
  return static_cast<double>(static_cast<long double>(answer_mm) / 10.0L);
}

// ---------------------------------------------------------------------------------
// The dialog

struct DialogCase {
  // The expected values stand in the order in which the dialog asks for them, so a row reads like
  // its input string. The name also becomes part of the test name, so it may hold only letters,
  // digits and underscores and must be unique.
  const char* name;
  std::string input;
  std::int16_t PRPOS;
  double GS, SKR, PO;
  std::int16_t PARMAT;
  // Kept in millimetres as typed; the test converts them with in_centimetres before comparing.
  double deln_mm, delk_mm, bn_mm, bk_mm;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name in
// messages instead of the raw bytes of the struct.
void PrintTo(const DialogCase& c, std::ostream* os) {
  *os << c.name;
}

class DialogAnswers : public ::testing::TestWithParam<DialogCase> {};

// Whatever the answer lines hold besides the answers, the console shows every text
// once, in order, and each answer is stored as read.
TEST_P(DialogAnswers, ShowsEveryTextOnceAndStoresTheAnswers) {
  const DialogCase& c = GetParam();
  const Dialog d = run_dialog(c.input);
  // The expected output is the same for every row, so a question repeated after a blank line, or
  // an echo of the input, would fail here.
  EXPECT_TRUE(SameBytes(dialog_output(kWholeDialog), d.console));
  EXPECT_EQ(d.s.PRPOS, c.PRPOS);
  // Real fields are compared exactly, without a tolerance, because a difference in the last bit
  // counts as an error.
  EXPECT_EQ(d.s.GS.value(), c.GS);
  EXPECT_EQ(d.s.SKR.value(), c.SKR);
  EXPECT_EQ(d.s.PO.value(), c.PO);
  EXPECT_EQ(d.s.PARMAT, c.PARMAT);
  EXPECT_EQ(d.s.DELN.value(), in_centimetres(c.deln_mm));
  EXPECT_EQ(d.s.DELK.value(), in_centimetres(c.delk_mm));
  EXPECT_EQ(d.s.BN.value(), in_centimetres(c.bn_mm));
  EXPECT_EQ(d.s.BK.value(), in_centimetres(c.bk_mm));
}

// Most rows repeat the answers of the typical row and vary how they are typed: line ends, blank
// lines, or text after the number. The number-form row expects 1.5e3 to read as 1500, $3 as 3 and
// .5e2 as 50.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DialogAnswers,
    ::testing::Values(
        DialogCase{"typical", "1\n600\n10\n2\n3\n20\n12\n60\n40\n", 1, 600, 10, 2, 3, 20, 12, 60,
                   40},
        DialogCase{"cr_lf_lines", "0\r\n800\r\n12\r\n3\r\n1\r\n30\r\n15\r\n80\r\n60\r\n", 0, 800,
                   12, 3, 1, 30, 15, 80, 60},
        DialogCase{"lone_cr_lines", "1\r600\r10\r2\r3\r20\r12\r60\r40\r", 1, 600, 10, 2, 3, 20, 12,
                   60, 40},
        DialogCase{"empty_and_blank_lines",
                   "\n\n1\n\n600\n   \n10\n\t\n2\n\n3\n\n20\n12\n\n60\n40\n", 1, 600, 10, 2, 3, 20,
                   12, 60, 40},
        DialogCase{"rest_of_lines_dropped", "1 2\n600 700\n10 m2\n2\n3 steel\n20\n12\n60\n40 mm\n",
                   1, 600, 10, 2, 3, 20, 12, 60, 40},
        DialogCase{"other_number_forms", "+1\n1.5e3\n1E1\n2.\n$3\n25\n.5e2\n60.0\n4e1\n", 1, 1500,
                   10, 2, 3, 25, 50, 60, 40},
        DialogCase{"fractions_and_signs", "-1\n812.5\n9.5\n2.25\n6\n0.3\n-12\n7.85\n0\n", -1, 812.5,
                   9.5, 2.25, 6, 0.3, -12, 7.85, 0},
        DialogCase{"last_line_without_line_end", "1\n600\n10\n2\n3\n20\n12\n60\n40", 1, 600, 10, 2,
                   3, 20, 12, 60, 40},
        // A blank after the last answer: read as 0 at the end of the input.
        DialogCase{"last_answer_blank", "2\n600\n10\n2\n5\n20\n12\n60\n \n", 2, 600, 10, 2, 5, 20,
                   12, 60, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DialogSetUp, ConstantsAndFirstTrialLoad) {
  const Dialog d = run_dialog("1\n600\n10\n2\n3\n20\n12\n60\n40\n");
  const CALCSTATE& s = d.s;
  // Four times the answered weight: 4 x 600.
  EXPECT_EQ(s.PYMAX.value(), 2400.0);
  EXPECT_EQ(s.KP, 100);
  EXPECT_EQ(s.AMD.value(), 303.0);
  EXPECT_EQ(s.PMDZ.value(), 842.0);
  EXPECT_EQ(s.DMD.value(), 0.072);
  EXPECT_EQ(s.POZ.value(), 2.0);
  EXPECT_EQ(s.E.value(), 2100000.0);
  EXPECT_EQ(s.GAM.value(), 7.85);
  EXPECT_EQ(s.SB.value(), 120.0);
  EXPECT_EQ(s.VYE.value(), landing_speed(600, 10));
  // The first answer is 1, the operational case, so the landing speed is taken over without the
  // factor 1.2.
  EXPECT_EQ(s.VY.value(), s.VYE.value());
  // These digits denote the 64-bit number nearest to 2/3, so the comparison is exact.
  EXPECT_EQ(s.L.value(), 0.6666666666666666);
  EXPECT_EQ(s.KX.value(), 0.25);
  EXPECT_EQ(s.KZ.value(), 0.0);
  EXPECT_EQ(s.F.value(), 1.5);
  EXPECT_EQ(s.KT, 12);
  EXPECT_EQ(s.XKOL.value(), 75.0);
  EXPECT_EQ(s.YKOL.value(), 0.0);
  EXPECT_EQ(s.DELN.value(), 2.0);
  EXPECT_EQ(s.BN.value(), 6.0);
  EXPECT_EQ(s.BK.value(), 4.0);
}

// The dimensions are divided after the answer was stored as a 64-bit number: for the
// last two rows the extended answer divided directly would round differently.
struct DimensionCase {
  // The token is what is typed, and the answer is the same number in extended precision. Fractions
  // are written as quotients of integers that extended precision holds exactly, so a single
  // division yields the nearest extended value; a literal such as 0.3 without a suffix would
  // already be rounded to 64 bits.
  const char* name;
  std::string token;
  long double answer;  // the value the answer reads, before it is stored
};

void PrintTo(const DimensionCase& c, std::ostream* os) {
  *os << c.name;
}

class DialogDimensions : public ::testing::TestWithParam<DimensionCase> {};

TEST_P(DialogDimensions, AreStoredInCentimetres) {
  const DimensionCase& c = GetParam();
  const std::string t = c.token + "\n";
  // The first five answers are fixed and the same token answers the last four questions, so one
  // row checks the conversion of all four dimensions.
  const Dialog d = run_dialog("1\n600\n10\n2\n3\n" + t + t + t + t);
  // This is the first of the two roundings. Dividing c.answer directly would skip it and could
  // give a different last bit.
  const double stored_answer = static_cast<double>(c.answer);
  const double expected = in_centimetres(stored_answer);
  EXPECT_EQ(d.s.DELN.value(), expected);
  EXPECT_EQ(d.s.DELK.value(), expected);
  EXPECT_EQ(d.s.BN.value(), expected);
  EXPECT_EQ(d.s.BK.value(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DialogDimensions,
    ::testing::Values(DimensionCase{"twenty_five_mm", "25", 25.0L},
                      DimensionCase{"twelve_mm", "12", 12.0L},
                      DimensionCase{"fraction", "0.3", 3.0L / 10.0L},
                      DimensionCase{"negative", "-20", -20.0L}, DimensionCase{"zero", "0", 0.0L},
                      DimensionCase{"stored_before_division", "2.5052817509873367",
                                    25052817509873367.0L / 10000000000000000.0L},
                      DimensionCase{"stored_before_division_long", "4.540635571362403920",
                                    4540635571362403920.0L / 1000000000000000000.0L}),
    [](const auto& info) { return std::string(info.param.name); });

// The set-up without the dialog must leave the record exactly as the dialog does.
TEST(DialogSetUp, ApplyAnswersMatchesTheDialog) {
  const Dialog d = run_dialog("0\n812.5\n9.5\n2.25\n4\n0.3\n12\n7.85\n41\n");
  CALCSTATE s{};
  // The same nine answers in dialog order, with the dimensions still in millimetres; apply_answers
  // is expected to do the division by 10.
  apply_answers(s, DesignAnswers{0, 812.5, 9.5, 2.25, 4, 0.3, 12, 7.85, 41});
  EXPECT_EQ(s.PRPOS, d.s.PRPOS);
  EXPECT_EQ(s.PARMAT, d.s.PARMAT);
  EXPECT_EQ(s.KP, d.s.KP);
  EXPECT_EQ(s.KT, d.s.KT);
  // Pointers to members let one loop compare the same field in both records, and the name beside
  // each tells which field failed. A Real field added to CALCSTATE is not compared until it is
  // listed here.
  const std::pair<const char*, Real CALCSTATE::*> reals[] = {
      {"GS", &CALCSTATE::GS},     {"SKR", &CALCSTATE::SKR},     {"PO", &CALCSTATE::PO},
      {"DELN", &CALCSTATE::DELN}, {"DELK", &CALCSTATE::DELK},   {"BN", &CALCSTATE::BN},
      {"BK", &CALCSTATE::BK},     {"PYMAX", &CALCSTATE::PYMAX}, {"AMD", &CALCSTATE::AMD},
      {"PMDZ", &CALCSTATE::PMDZ}, {"DMD", &CALCSTATE::DMD},     {"POZ", &CALCSTATE::POZ},
      {"E", &CALCSTATE::E},       {"GAM", &CALCSTATE::GAM},     {"SB", &CALCSTATE::SB},
      {"VYE", &CALCSTATE::VYE},   {"VY", &CALCSTATE::VY},       {"L", &CALCSTATE::L},
      {"KX", &CALCSTATE::KX},     {"KZ", &CALCSTATE::KZ},       {"F", &CALCSTATE::F},
      {"XKOL", &CALCSTATE::XKOL}, {"YKOL", &CALCSTATE::YKOL}};
  // Compared as bit patterns, because a comparison of values would accept -0.0 in place of 0.0.
  for (const auto& [name, field] : reals) EXPECT_EQ((s.*field).bits(), (d.s.*field).bits()) << name;
}

// The user's side of the dialog: each answer is typed only once its question is on
// the console, and an empty line typed first is taken silently.
TEST(DialogAtConsole, ShowsEachQuestionBeforeWaitingForItsAnswer) {
  int console_ends[2];
  ASSERT_EQ(::pipe(console_ends), 0);
  const int console_in = console_ends[0];
  // Each answer pairs with the entry of the same index in shown. The step there from 5 to 7 means
  // that two pieces appear between the fifth answer and the wait for the sixth.
  const std::vector<std::string> answers = {"1", "600", "10", "2", "3", "20", "12", "60", "40"};
  // The number of dialog pieces on the console while each answer is awaited.
  const std::size_t shown[] = {1, 2, 3, 4, 5, 7, 8, 9, 10};
  // Everything read from the console so far. It is never cleared, so it is compared with the whole
  // dialog up to the current question.
  std::string seen;
  std::vector<std::string> faults;
  // Collects console bytes until seen holds until_size of them, the patience runs out, or the pipe
  // ends or fails. It returns without reporting which, so the caller has to compare seen itself.
  const auto read_console = [&](std::chrono::milliseconds patience, std::size_t until_size) {
    // One deadline covers all the reads, so output arriving in small pieces cannot extend the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (seen.size() < until_size) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd p{console_in, POLLIN, 0};
      // The remaining time is tested before poll is called, because a negative timeout would make
      // poll wait without limit.
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return;
      char block[1024];
      // A read may bring more than was asked for. The surplus is kept, so a question shown too
      // early also makes seen differ from the expected text.
      const ssize_t n = ::read(console_in, block, sizeof block);
      if (n <= 0) return;
      seen.append(block, static_cast<std::size_t>(n));
    }
  };
  {
    // This callback waits for output that READDATA produces further down, so it has to run
    // alongside it. Mismatches go into faults and are reported after the block has ended.
    InputPipe typed([&](const InputPipe::Deliver& deliver) {
      for (std::size_t k = 0; k < answers.size(); ++k) {
        const std::string expected = dialog_output(shown[k]);
        read_console(2s, expected.size());
        if (seen != expected)
          faults.push_back("before answer " + std::to_string(k + 1) + " the console shows " +
                           decode_cp866(seen));
        if (k == 1) {
          deliver("\n");
          // Asks for one byte more than is there, so a passing run waits the full 150 ms and sees
          // nothing new.
          read_console(150ms, seen.size() + 1);
          if (seen != expected)
            faults.push_back("an empty line made the console show " + decode_cp866(seen));
        }
        // The answer is delivered even after a mismatch; otherwise READDATA would keep waiting for
        // it and the test would hang instead of failing.
        deliver(answers[k] + "\n");
      }
    });
    AnswerReader reader(typed.fd());
    Console console(console_ends[1]);
    CALCSTATE s{};
    READDATA(s, reader, console);
    EXPECT_EQ(s.GS.value(), 600.0);
  }
  ::close(console_ends[0]);
  ::close(console_ends[1]);
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// ---------------------------------------------------------------------------------
// The two set-ups on their own

struct MaterialCase {
  std::int16_t PARMAT;
  double E, GAM, SB;
};

void PrintTo(const MaterialCase& c, std::ostream* os) {
  *os << "material " << c.PARMAT;
}

class MaterialTable : public ::testing::TestWithParam<MaterialCase> {};

TEST_P(MaterialTable, GivesTheMaterialsProperties) {
  const MaterialCase& c = GetParam();
  // The zeros of the fresh record are what the rows without a material compare against.
  CALCSTATE s{};
  // The same call also computes the landing speed, and with GS and SKR left at zero that would
  // divide 0 by 0.
  s.GS = 600;
  s.SKR = 10;
  s.PARMAT = c.PARMAT;
  set_up_material_landing_and_axle(s);
  EXPECT_EQ(s.E.value(), c.E);
  EXPECT_EQ(s.GAM.value(), c.GAM);
  EXPECT_EQ(s.SB.value(), c.SB);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, MaterialTable,
    ::testing::Values(MaterialCase{1, 1000000, 4.5, 110}, MaterialCase{2, 720000, 2.8, 54},
                      MaterialCase{3, 2100000, 7.85, 120}, MaterialCase{4, 1285000, 1.7, 138},
                      MaterialCase{5, 290000, 1.85, 68}, MaterialCase{6, 500000, 1.95, 62},
                      // No such material: nothing is set.
                      MaterialCase{0, 0, 0, 0}, MaterialCase{7, 0, 0, 0}, MaterialCase{-1, 0, 0, 0},
                      MaterialCase{32767, 0, 0, 0}, MaterialCase{-32768, 0, 0, 0}),
    [](const auto& info) {
      // A test name cannot contain a minus sign, so -1 becomes minus_1. The code is widened to int
      // first, where the absolute value of -32768 fits.
      const int code = info.param.PARMAT;
      return (code < 0 ? "minus_" : "") + std::to_string(std::abs(code));
    });

struct LandingSpeedCase {
  double GS, SKR;
};

void PrintTo(const LandingSpeedCase& c, std::ostream* os) {
  *os << "GS " << c.GS << ", SKR " << c.SKR;
}

class LandingSpeed : public ::testing::TestWithParam<LandingSpeedCase> {};

// Bit for bit as the formula is written; several rows, because a constant rounded
// to 64 bits first changes the last bit for some weights and not for others.
TEST_P(LandingSpeed, IsTheFormulaInExtendedPrecision) {
  const LandingSpeedCase& c = GetParam();
  CALCSTATE s{};
  s.GS = c.GS;
  s.SKR = c.SKR;
  s.PARMAT = 3;
  set_up_material_landing_and_axle(s);
  EXPECT_EQ(s.VYE.value(), landing_speed(c.GS, c.SKR));
  // A second check by another route, a plain 64-bit power, which would expose a mistake shared by
  // landing_speed and the tested code. It rounds differently, hence the tolerance.
  EXPECT_NEAR(s.VYE.value(), 0.51 * std::pow(c.GS * 9.81 / c.SKR, 0.25), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Designs, LandingSpeed,
                         ::testing::Values(LandingSpeedCase{800, 10}, LandingSpeedCase{600, 10},
                                           LandingSpeedCase{1234.5, 13.7},
                                           LandingSpeedCase{1500, 17}, LandingSpeedCase{700, 9.5},
                                           LandingSpeedCase{321, 6.3},
                                           // Both negative: the wing loading is positive.
                                           LandingSpeedCase{-800, -10}));

TEST(LandingSpeed, OfAnEightHundredKilogramAircraftOnTenSquareMetres) {
  CALCSTATE s{};
  s.GS = 800;
  s.SKR = 10;
  // Zero selects the case with the factor 1.2. The loading is 784.8, its fourth root about 5.293,
  // times 0.51 gives 2.699, and times 1.2 gives 3.239.
  s.PRPOS = 0;
  set_up_material_landing_and_axle(s);
  EXPECT_NEAR(s.VYE.value(), 2.70, 0.005);
  EXPECT_NEAR(s.VY.value(), 3.24, 0.005);
}

// The rows expect exactly 1 to be operational; 0, 2, negative answers and both ends of the 16-bit
// range get the other case.
struct LandingCaseCase {
  std::int16_t PRPOS;
  bool operational;
};

void PrintTo(const LandingCaseCase& c, std::ostream* os) {
  *os << "prpos " << c.PRPOS;
}

class LandingCase : public ::testing::TestWithParam<LandingCaseCase> {};

TEST_P(LandingCase, SetsLiftShareAndLandingSpeed) {
  const LandingCaseCase& c = GetParam();
  CALCSTATE s{};
  s.GS = 800;
  s.SKR = 10;
  s.PRPOS = c.PRPOS;
  set_up_material_landing_and_axle(s);
  const double VYE = landing_speed(800, 10);
  // Both branches below derive VY from this speed, so the test stops here if it is already wrong.
  ASSERT_EQ(s.VYE.value(), VYE);
  if (c.operational) {
    EXPECT_EQ(s.L.value(), 0x1.5555555555555p-1);  // 0.6666666666666666
    EXPECT_EQ(s.VY.value(), VYE);
  } else {
    EXPECT_EQ(s.L.value(), 1.0);
    // The factor is applied to the speed after its rounding to 64 bits, and the extended product
    // is then rounded once. Using 1.2 as a 64-bit constant could change the last bit.
    EXPECT_EQ(s.VY.value(), static_cast<double>(static_cast<long double>(VYE) * 1.2L));
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, LandingCase,
                         ::testing::Values(LandingCaseCase{1, true}, LandingCaseCase{0, false},
                                           LandingCaseCase{2, false}, LandingCaseCase{-1, false},
                                           LandingCaseCase{32767, false},
                                           LandingCaseCase{-32768, false}),
                         [](const auto& info) {
                           const int p = info.param.PRPOS;
                           return (p < 0 ? "minus_" : "") + std::to_string(std::abs(p));
                         });

TEST(SetUpAfterTheMaterial, FixedConstantsAndWheelAxle) {
  CALCSTATE s{};
  s.GS = 600;
  s.SKR = 10;
  // A different material from the one in the dialog test, with the same constants expected.
  s.PARMAT = 1;
  set_up_material_landing_and_axle(s);
  EXPECT_EQ(s.KX.value(), 0.25);
  EXPECT_EQ(s.KZ.value(), 0.0);
  EXPECT_EQ(s.F.value(), 1.5);
  EXPECT_EQ(s.KT, 12);
  EXPECT_EQ(s.XKOL.value(), 75.0);
  EXPECT_EQ(s.YKOL.value(), 0.0);
}

class SetUpAfterTheWingArea : public ::testing::TestWithParam<double> {};

TEST_P(SetUpAfterTheWingArea, FirstTrialLoadIsFourTimesTheWeight) {
  CALCSTATE s{};
  s.GS = GetParam();
  set_up_trial_load_and_tyre(s);
  // Multiplying by 4 only changes the binary exponent, so the comparison is exact even for 0.1,
  // which has no exact binary form.
  EXPECT_EQ(s.PYMAX.value(), 4.0 * GetParam());
  EXPECT_EQ(s.KP, 100);
  EXPECT_EQ(s.AMD.value(), 303.0);
  EXPECT_EQ(s.PMDZ.value(), 842.0);
  EXPECT_EQ(s.DMD.value(), 0.072);
  EXPECT_EQ(s.POZ.value(), 2.0);
}

// The last weight gives 4e300, still below the largest 64-bit number, so the multiplication does
// not overflow.
INSTANTIATE_TEST_SUITE_P(Weights, SetUpAfterTheWingArea,
                         ::testing::Values(600.0, 800.5, 0.1, -3.0, 0.0, 1e300));

}  // namespace
}  // namespace vimtak::testing
