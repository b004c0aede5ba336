// The program's command line end to end: --help, --version, a wrong argument, and the
// UTF-8 console of --utf8 against the code page 866 console of the same answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/bytes_compare.h"
#include "support/cp866_encode.h"
#include "support/program_run.h"

namespace vimtak::testing {
namespace {

const std::string kGolden = VIMTAK_GOLDEN_DIR;
// Read during static initialisation, before main. It must stay below kGolden, because constants in
// one file are initialised in the order they are defined.
const std::string kTypical = read_file(kGolden + "/typical.in");

ProgramRun run_with(const std::vector<std::string>& arguments, const std::string& input) {
  RunOptions options;
  options.arguments = arguments;
  return run_vimtak(input, options);
}

// The console is compared with the stored bytes of the golden case, so any change to a prompt or
// to the summary shows up here.
TEST(VimtakCommandLine, WithoutArgumentsTheDialogAndNothingOnStandardError) {
  const ProgramRun run = run_with({}, kTypical);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(SameBytes(read_file(kGolden + "/typical.out"), run.console));
  EXPECT_EQ(run.errors, "");
}

TEST(VimtakCommandLine, VersionIsTheProgramAndTheProjectVersion) {
  // A full set of answers is supplied although none should be read: a dialog started by mistake
  // could then run to its end and leave the report that the last check rules out.
  const ProgramRun run = run_with({"--version"}, kTypical);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.console, std::string("vimtak ") + VIMTAK_PROJECT_VERSION + "\n");
  EXPECT_EQ(run.errors, "");
  EXPECT_FALSE(run.report.has_value()) << "no report without a dialog";
}

TEST(VimtakCommandLine, HelpGivesUsageAndOptionsOnStandardOutput) {
  for (const char* help : {"--help", "-h"}) {
    const ProgramRun run = run_with({help}, kTypical);
    EXPECT_EQ(run.status, 0) << help;
    // rfind with position 0 can match only at the start, so this asks for a prefix without
    // searching the whole text. What follows the usage line is free in wording and order.
    EXPECT_EQ(run.console.rfind("usage: vimtak [--utf8]\n", 0), 0u) << run.console;
    for (const char* option : {"--utf8", "--help", "--version"}) {
      EXPECT_NE(run.console.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(run.errors, "");
    EXPECT_FALSE(run.report.has_value());
  }
}

TEST(VimtakCommandLine, UnknownArgumentGivesTheUsageLineAndStatus2WithoutDialog) {
  // A near miss of a real option, a file name, an unknown short option and an empty argument. The
  // empty one must be reported as well, as a pair of quotes with nothing between them.
  for (const std::string argument : {"--utf-8", "typical.in", "-x", ""}) {
    const ProgramRun run = run_with({argument}, kTypical);
    EXPECT_EQ(run.status, 2) << argument;
    EXPECT_EQ(run.errors,
              "vimtak: unknown argument \"" + argument + "\"\nusage: vimtak [--utf8]\n");
    EXPECT_EQ(run.console, "") << "no dialog";
    EXPECT_FALSE(run.report.has_value()) << "no report";
  }
}

// The same answers with and without --utf8: the UTF-8 console is the code page 866
// console converted by iconv, byte for byte; report and status are the same.
struct EncodingCase {
  // Also becomes the end of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  std::string input;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const EncodingCase& c, std::ostream* out) {
  *out << c.name;
}

class Utf8Console : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Utf8Console, ReadsAsTheCodePage866ConsoleAndLeavesTheReport) {
  const ProgramRun cp866_run = run_with({}, GetParam().input);
  const ProgramRun utf8_run = run_with({"--utf8"}, GetParam().input);
  EXPECT_EQ(utf8_run.status, cp866_run.status);
  EXPECT_TRUE(SameBytes(iconv_from_cp866(cp866_run.console), utf8_run.console));
  // Guards the comparison above: had --utf8 no effect, and the text nothing to convert, the two
  // consoles would agree without proving anything.
  EXPECT_NE(utf8_run.console, cp866_run.console) << "the Cyrillic texts change their bytes";
  // Must stop the test on a mismatch, because the second report is dereferenced whenever the first
  // exists.
  ASSERT_EQ(utf8_run.report.has_value(), cp866_run.report.has_value());
  if (cp866_run.report) {
    EXPECT_TRUE(SameBytes(*cp866_run.report, *utf8_run.report));
  }
  EXPECT_EQ(utf8_run.errors, "");
}

std::string golden_input(const char* name) {
  return read_file(kGolden + "/" + name + ".in");
}

// Both consoles come from fresh runs, so a case needs only its input and no stored UTF-8 output.
// That is why one can be given as plain answers instead of a golden file.
INSTANTIATE_TEST_SUITE_P(
    EveryEnding, Utf8Console,
    ::testing::Values(
        EncodingCase{"converged", golden_input("typical")},
        EncodingCase{"converged_maximum_work", golden_input("mat3_max")},
        EncodingCase{"converged_on_trial_1", golden_input("end_trial1")},
        EncodingCase{"converged_on_the_last_trial",
                     answer_lines({"1", "600", "10", "0.86", "3", "20", "12", "60", "40"})},
        EncodingCase{"not_converged", golden_input("end_notconv")},
        EncodingCase{"fold_over", golden_input("fold_steel_thin")},
        EncodingCase{"runtime_error_200_for_material_7", golden_input("err_mat7")},
        EncodingCase{"runtime_error_200_in_the_calculation", golden_input("err_area0")},
        EncodingCase{"runtime_error_106_at_a_comma", golden_input("real_comma")},
        EncodingCase{"input_ends_after_the_weight", golden_input("eof_after_weight")}),
    [](const ::testing::TestParamInfo<EncodingCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vimtak::testing
