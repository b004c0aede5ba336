// The final section decides by the sign of the last span value alone, with strict
// tests: a record from a converged typical run, its RZY set by hand.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/run.h"
#include "app/search.h"
#include "core/texts.h"
#include "energy/energy.h"
#include "support/bytes_compare.h"
#include "support/design_fixture.h"

namespace vimtak::testing {
namespace {

namespace fs = std::filesystem;

struct FinalCase {
  const char* name;
  double rzy;
  std::int16_t ks;
  std::string console;       // what the final section prints
  std::size_t report_lines;  // and how many lines the report holds
};

void PrintTo(const FinalCase& c, std::ostream* out) {
  *out << c.name;
}

class FinalSection : public ::testing::TestWithParam<FinalCase> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vimtak-final-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// Runs the final section with console output into one file and the report into another;
// the answers come from an empty input, so the wait for Enter returns at once.
TEST_P(FinalSection, FollowsTheSignOfTheLastSpanValue) {
  const FinalCase& c = GetParam();
  CALCSTATE s = state_with_model(kTypicalDesign);
  ASSERT_EQ(search_design_load(s), Ending::Converged);
  MARGINS(s);
  s.RZY = c.rzy;
  s.KS = c.ks;

  const std::string console_path = (dir_ / "console").string();
  const std::string report_path = (dir_ / "vimtak.out").string();
  const int console_fd = ::open(console_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int input_fd = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(console_fd, 0);
  ASSERT_GE(input_fd, 0);
  {
    Console console(console_fd);
    AnswerReader answers(input_fd);
    ReportFile report;
    ASSERT_EQ(report.create(report_path.c_str()), 0);
    final_section(s, report, console, answers);
  }
  ::close(console_fd);
  ::close(input_fd);
  EXPECT_TRUE(SameBytes(c.console, read_file(console_path)));
  const std::vector<std::string> lines = crlf_lines(read_file(report_path));
  EXPECT_EQ(lines.size(), c.report_lines);
  EXPECT_EQ(lines.back(), std::string(text::kCredit3.view()));
}

const std::string kWarningLine = std::string(text::kWarning.view()) + "\r\n";
const std::string kFoldLines = " \r\n" + kWarningLine + " \r\n";

INSTANTIATE_TEST_SUITE_P(
    Signs, FinalSection,
    ::testing::Values(FinalCase{"positive", 0.5, 119, "", 55},
                      FinalCase{"exactly_zero", 0.0, 119, "", 3},
                      FinalCase{"negative_zero", -0.0, 119, "", 3},
                      FinalCase{"inside_the_vertical_band", -0.00005, 119, kFoldLines, 4},
                      FinalCase{"fold_over", -0.5, 119, kFoldLines, 4},
                      FinalCase{"positive_after_150_trials", 0.5, 150, kWarningLine, 56},
                      FinalCase{"negative_after_150_trials", -0.5, 150, kWarningLine + kFoldLines,
                                4},
                      FinalCase{"zero_after_151_trials", 0.0, 151, kWarningLine, 3}),
    [](const ::testing::TestParamInfo<FinalCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vimtak::testing
