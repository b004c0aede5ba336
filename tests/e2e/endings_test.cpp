// Whole runs through each ending: what the console shows after the dialog, and which
// lines the report file holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/texts.h"
#include "support/bytes_compare.h"
#include "support/program_run.h"

namespace vimtak::testing {
namespace {

// Taken from the program's own texts, so these tests check where the lines stand and not how they
// are worded.
const std::string kWarning(text::kWarning.view());
const std::string kLastPrompt(text::kEndWidthPrompt.view());

// What the console shows after the last prompt.
std::string after_dialog(const std::string& console) {
  // The last occurrence counts, and the result starts right behind the prompt. If the prompt never
  // came, the whole console is returned, so the checks on it fail with the full text in view.
  const std::size_t at = console.rfind(kLastPrompt);
  return at == std::string::npos ? console : console.substr(at + kLastPrompt.size());
}

struct EndingCase {
  const char* name;
  std::vector<std::string> answers;
  bool summary;                  // the eleven-line summary is printed
  std::string console_warnings;  // the final section's console lines
  // 55 for a full report, 56 when the warning is added, and 4 after a fold-over: the warning and
  // three credits.
  std::size_t report_lines;
  bool warning_in_body;  // the warning line stands as line 18 of the report
};

void PrintTo(const EndingCase& c, std::ostream* out) {
  *out << c.name;
}

class Ending : public ::testing::TestWithParam<EndingCase> {};

TEST_P(Ending, ConsoleAndReportLines) {
  const EndingCase& c = GetParam();
  const ProgramRun run = run_vimtak(answer_lines(c.answers));
  ASSERT_EQ(run.status, 0) << run.console;
  const std::vector<std::string> console_lines = crlf_lines(after_dialog(run.console));
  const std::size_t summary_lines = c.summary ? 11 : 0;
  ASSERT_GE(console_lines.size(), summary_lines);
  std::string warnings;
  // What is left after the summary is joined again with its line ends, so the final section is
  // compared as bytes, and an unexpected extra line fails too.
  for (std::size_t i = summary_lines; i < console_lines.size(); ++i) {
    warnings += console_lines[i] + "\r\n";
  }
  if (c.summary) {
    EXPECT_EQ(console_lines[0].substr(0, 5), "     ") << "the summary starts after the dialog";
  }
  EXPECT_TRUE(SameBytes(c.console_warnings, warnings));

  ASSERT_TRUE(run.report.has_value());
  const std::vector<std::string> report = crlf_lines(*run.report);
  EXPECT_EQ(report.size(), c.report_lines);
  EXPECT_EQ(run.report->substr(run.report->size() - 2), "\r\n");
  if (report.size() >= 55) {
    EXPECT_EQ(report[17] == kWarning, c.warning_in_body);
    EXPECT_EQ(report[16], "  ");
  }
  EXPECT_EQ(report[report.size() - 3], std::string(text::kCredit1.view()));
  EXPECT_EQ(report[report.size() - 1], std::string(text::kCredit3.view()));
  EXPECT_FALSE(run.timed_out) << "ends on its own, well within the runner's time limit";
}

// The warning between two lines of a single space. It uses kWarning and so has to be defined after
// it.
const std::string kFoldLines = " \r\n" + kWarning + "\r\n \r\n";

// The first three cases differ only in the fourth answer: 2 converges, 0.86 does so only on the
// last trial, and 0.5 not at all. The middle one therefore has both the summary and the warning.
INSTANTIATE_TEST_SUITE_P(
    Runs, Ending,
    ::testing::Values(
        EndingCase{
            "converged", {"1", "600", "10", "2", "3", "20", "12", "60", "40"}, true, "", 55, false},
        EndingCase{"converged_on_the_last_trial",
                   {"1", "600", "10", "0.86", "3", "20", "12", "60", "40"},
                   true,
                   kWarning + "\r\n",
                   56,
                   true},
        EndingCase{"not_converged",
                   {"1", "600", "10", "0.5", "3", "20", "12", "60", "40"},
                   false,
                   kWarning + "\r\n",
                   56,
                   true},
        EndingCase{"fold_over",
                   {"0", "1450", "11", "1.8", "3", "9", "8", "30", "30"},
                   false,
                   kFoldLines,
                   4,
                   false}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return info.param.name; });

// Compares the whole file, which also covers the second credit, a line the parameterised test does
// not look at.
TEST(FoldOverReport, HoldsTheWarningAndTheCredits) {
  const ProgramRun run =
      run_vimtak(answer_lines({"0", "1450", "11", "1.8", "3", "9", "8", "30", "30"}));
  ASSERT_TRUE(run.report.has_value());
  const std::string expected = kWarning + "\r\n" + std::string(text::kCredit1.view()) + "\r\n" +
                               std::string(text::kCredit2.view()) + "\r\n" +
                               std::string(text::kCredit3.view()) + "\r\n";
  EXPECT_TRUE(SameBytes(expected, *run.report));
}

}  // namespace
}  // namespace vimtak::testing
