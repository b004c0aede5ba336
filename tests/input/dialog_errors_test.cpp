// Dialogs that stop the run: the whole program is run on the answer lines of each row
// and must stop with the row's run-time error right after the dialog output of the
// row, leaving the report file empty.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "dialog_texts.h"
#include "support/bytes_compare.h"
#include "support/program_run.h"

namespace vimtak::testing {
namespace {

struct ErrorCase {
  const char* name;
  std::string input;
  int code;
  std::size_t shown;  // dialog pieces on the console before the message (dialog_texts.h)
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}

class DialogError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(DialogError, StopsRightAfterTheDialogOutputWithAnEmptyReport) {
  const ErrorCase& c = GetParam();
  const ProgramRun run = run_vimtak(c.input);
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.status, c.code);

  // The banner comes first; from the dialog's first line on, the console holds the
  // dialog output of the row and then the message.
  const std::string dialog = dialog_output(c.shown);
  const std::size_t start = run.console.find(kLandingCaseLine);
  ASSERT_NE(start, std::string::npos) << decode_cp866(run.console);
  const std::string after_banner = run.console.substr(start);
  ASSERT_GE(after_banner.size(), dialog.size());
  EXPECT_TRUE(SameBytes(dialog, after_banner.substr(0, dialog.size())));
  const std::string message = after_banner.substr(dialog.size());
  const std::regex form(
      "Runtime error " + std::to_string(c.code) +
      R"( at \$([0-9A-F]{8})\r\n  \$([0-9A-F]{8})\r\n(  \$[0-9A-F]{8}\r\n){0,9}\r\n)");
  std::smatch parts;
  ASSERT_TRUE(std::regex_match(message, parts, form)) << decode_cp866(message);
  EXPECT_EQ(parts[1], parts[2]) << "the first place line repeats the failing place";

  ASSERT_TRUE(run.report.has_value()) << "the report file was not created";
  EXPECT_EQ(run.report->size(), 0u);
}

// The first `count` answers of an ordinary dialog.
std::vector<std::string> answers_until(std::size_t count) {
  const std::vector<std::string> all = {"1", "800", "10", "2", "3", "20", "12", "60", "40"};
  return {all.begin(), all.begin() + static_cast<long>(count)};
}

INSTANTIATE_TEST_SUITE_P(
    Unreadable, DialogError,
    ::testing::Values(
        ErrorCase{"weight_with_comma", answer_lines({"1", "12,5"}), 106, 2},
        ErrorCase{"weight_with_unit", answer_lines({"1", "800\xAA\xA3"}), 106, 2},
        ErrorCase{"landing_case_letters", answer_lines({"one"}), 106, 1},
        ErrorCase{"landing_case_with_point", answer_lines({"1.0"}), 106, 1},
        ErrorCase{"landing_case_beyond_32_bits", answer_lines({"2147483648"}), 106, 1},
        ErrorCase{"material_beyond_32_bits", answer_lines({"1", "800", "10", "2", "99999999999"}),
                  106, 5},
        ErrorCase{"tyre_pressure_lone_point", answer_lines({"1", "800", "10", "."}), 106, 4},
        ErrorCase{"root_width_exponent_only",
                  answer_lines({"1", "800", "10", "2", "3", "20", "12", "e3"}), 106, 9}),
    [](const auto& info) { return std::string(info.param.name); });

// The input ends before an answer. An integer answer then reads 0 and the dialog goes
// on; the next real answer is unreadable.
INSTANTIATE_TEST_SUITE_P(
    InputEnds, DialogError,
    ::testing::Values(ErrorCase{"before_landing_case", "", 106, 2},
                      ErrorCase{"before_weight", answer_lines(answers_until(1)), 106, 2},
                      ErrorCase{"before_wing_area", answer_lines(answers_until(2)), 106, 3},
                      ErrorCase{"before_wing_area_no_line_end", "1\n800", 106, 3},
                      ErrorCase{"before_tyre_pressure", answer_lines(answers_until(3)), 106, 4},
                      ErrorCase{"before_material", answer_lines(answers_until(4)), 106, 7},
                      ErrorCase{"before_root_thickness", answer_lines(answers_until(5)), 106, 7},
                      ErrorCase{"before_end_thickness", answer_lines(answers_until(6)), 106, 8},
                      ErrorCase{"before_root_width", answer_lines(answers_until(7)), 106, 9},
                      ErrorCase{"before_end_width", answer_lines(answers_until(8)), 106, 10},
                      ErrorCase{"end_mark_as_weight",
                                "1\n\x1A"
                                "800\n10\n",
                                106, 2},
                      ErrorCase{"blanks_then_end_mark_as_weight", "1\n   \x1A\n800\n", 106, 2},
                      ErrorCase{"end_mark_after_landing_case", "1\x1A\n800\n", 106, 2}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    OutOfRange, DialogError,
    ::testing::Values(ErrorCase{"landing_case_40000", answer_lines({"40000"}), 201, 1},
                      ErrorCase{"landing_case_hex_8000", answer_lines({"$8000"}), 201, 1},
                      ErrorCase{"material_minus_32769",
                                answer_lines({"1", "800", "10", "2", "-32769"}), 201, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// The landing speed fails right after the material answer and its two-space line,
// before the first thickness question.
INSTANTIATE_TEST_SUITE_P(
    LandingSpeed, DialogError,
    ::testing::Values(
        ErrorCase{"no_wing_area", answer_lines({"1", "800", "0", "2", "3"}), 200, 6},
        ErrorCase{"no_weight", answer_lines({"1", "0", "10", "2", "3"}), 200, 6},
        ErrorCase{"neither", answer_lines({"1", "0", "0", "2", "3"}), 207, 6},
        ErrorCase{"negative_weight", answer_lines({"1", "-800", "10", "2", "3"}), 207, 6},
        ErrorCase{"negative_wing_area", answer_lines({"1", "800", "-10", "2", "3"}), 207, 6}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Overflow, DialogError,
    ::testing::Values(
        ErrorCase{"weight_ten_to_309", answer_lines({"1", "1e309"}), 205, 2},
        ErrorCase{"wing_area_above_largest", answer_lines({"1", "800", "1.8e308"}), 205, 3},
        ErrorCase{"end_thickness_ten_to_309",
                  answer_lines({"1", "800", "10", "2", "3", "20", "1e309"}), 205, 8},
        // Four times the weight is beyond the 64-bit range: the first
        // trial load stops the run before the tyre-pressure question.
        ErrorCase{"first_trial_load", answer_lines({"1", "1e308", "10", "2"}), 205, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vimtak::testing
