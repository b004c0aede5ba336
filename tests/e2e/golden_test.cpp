// Whole runs against the reference cases in tests/golden: exact console bytes, exact
// report bytes and the exit status. In a run-time error message the hexadecimal
// places identify code addresses of this build and are checked for form only.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/bytes_compare.h"
#include "support/program_run.h"

namespace vimtak::testing {
namespace {

const std::string kGolden = VIMTAK_GOLDEN_DIR;

// Replaces the place lines of a run-time error message by one canonical line.
std::string without_places(const std::string& console) {
  static const std::regex kMessage(
      R"(Runtime error (\d+) at \$[0-9A-F]{8}\r\n(  \$[0-9A-F]{8}\r\n){1,10}\r\n$)");
  return std::regex_replace(console, kMessage, "Runtime error $1 at $$PLACE\r\n  $$PLACE\r\n\r\n");
}

class GoldenCase : public ::testing::TestWithParam<const char*> {};

TEST_P(GoldenCase, MatchesConsoleReportAndStatus) {
  const std::string name = GetParam();
  const ProgramRun run = run_vimtak(read_file(kGolden + "/" + name + ".in"));
  EXPECT_EQ(run.status, std::stoi(read_file(kGolden + "/" + name + ".rc")));
  EXPECT_TRUE(SameBytes(without_places(read_file(kGolden + "/" + name + ".out")),
                        without_places(run.console)));
  ASSERT_TRUE(run.report.has_value());
  EXPECT_TRUE(SameBytes(read_file(kGolden + "/" + name + ".report"), *run.report));
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenCase,
                         ::testing::Values("typical", "mat3_max", "mat1_op", "end_trial1",
                                           "end_notconv", "fold_steel_thin", "err_mat7",
                                           "err_area0", "real_comma", "eof_after_weight"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace vimtak::testing
