// Whole runs at the limits of the input: huge lines, garbage, endless blank lines and
// numbers at the edges of their ranges. Each ends on its own with its exit status, in
// bounded memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "core/texts.h"
#include "support/bytes_compare.h"
#include "support/program_run.h"

namespace vimtak::testing {
namespace {

const std::string kGolden = VIMTAK_GOLDEN_DIR;

// The typical answers with answer number `index` (0 to 8) replaced.
std::string typical_with(std::size_t index, const std::string& answer) {
  std::vector<std::string> answers = {"1", "600", "10", "2", "3", "20", "12", "60", "40"};
  answers[index] = answer;
  return answer_lines(answers);
}

// What the console of a run must show; every row names one.
struct ConsoleExpectation {
  enum class Kind {
    TypicalRun,   // exactly the console of the typical run
    Holds,        // `text` somewhere (a value of the summary)
    AsWithInput,  // exactly the console of a run on the input `text`
    StopsAfter,   // the run-time error follows directly on `text` (the last prompt or line)
  };
  Kind kind;
  std::string text;
};

ConsoleExpectation the_typical_run() {
  return {ConsoleExpectation::Kind::TypicalRun, ""};
}
ConsoleExpectation holds(std::string text) {
  return {ConsoleExpectation::Kind::Holds, std::move(text)};
}
ConsoleExpectation as_with_input(std::string input) {
  return {ConsoleExpectation::Kind::AsWithInput, std::move(input)};
}
ConsoleExpectation stops_after(std::string_view text) {
  return {ConsoleExpectation::Kind::StopsAfter, std::string(text)};
}

struct LimitCase {
  const char* name;
  std::string (*input)();  // built when the case runs: some inputs are large
  int status;
  ConsoleExpectation console;
};

void PrintTo(const LimitCase& c, std::ostream* out) {
  *out << c.name;
}

class Limit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(Limit, EndsAsTheRulesSay) {
  const LimitCase& c = GetParam();
  const ProgramRun run = run_vimtak(c.input());
  EXPECT_EQ(run.status, c.status);
  EXPECT_FALSE(run.timed_out) << "ends on its own, well within the runner's time limit";
  EXPECT_LT(run.max_rss_kb, 64 * 1024) << "memory stays bounded";
  const std::size_t message = run.console.rfind("Runtime error ");
  if (c.status != 0) {
    ASSERT_NE(message, std::string::npos);
    EXPECT_EQ(run.console.find("Runtime error " + std::to_string(c.status) + " at $"), message);
  } else {
    EXPECT_EQ(message, std::string::npos);
  }
  switch (c.console.kind) {
    case ConsoleExpectation::Kind::TypicalRun:
      EXPECT_TRUE(SameBytes(read_file(kGolden + "/typical.out"), run.console));
      break;
    case ConsoleExpectation::Kind::Holds:
      EXPECT_NE(run.console.find(c.console.text), std::string::npos) << c.console.text;
      break;
    case ConsoleExpectation::Kind::AsWithInput:
      EXPECT_TRUE(SameBytes(run_vimtak(c.console.text).console, run.console));
      break;
    case ConsoleExpectation::Kind::StopsAfter:
      ASSERT_NE(message, std::string::npos);
      EXPECT_TRUE(SameBytes(c.console.text,
                            run.console.substr(message - std::min(message, c.console.text.size()),
                                               std::min(message, c.console.text.size()))));
      break;
  }
}

std::string fifty_megabytes() {
  return std::string(50 << 20, 'x');
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Limit,
    ::testing::Values(
        LimitCase{"answer_on_a_50_megabyte_line",
                  [] {
                    return std::string("1 " + fifty_megabytes() + "\n" +
                                       typical_with(0, "").substr(1));
                  },
                  0, the_typical_run()},
        LimitCase{"50_megabytes_without_a_line_end", [] { return std::string(fifty_megabytes()); },
                  106, stops_after(text::kLandingCasePrompt.view())},
        LimitCase{"binary_garbage",
                  [] {
                    return std::string(std::string("\xFF\xFE\x80\x01\x02\x7F\x1B[2J\x00\x9C", 11) +
                                       "\n");
                  },
                  106, stops_after(text::kLandingCasePrompt.view())},
        LimitCase{"thousands_of_blank_lines",
                  [] {
                    return std::string("1\n" + std::string(5000, '\n') +
                                       typical_with(0, "").substr(1));
                  },
                  0, the_typical_run()},
        LimitCase{"landing_case_32768", [] { return std::string(typical_with(0, "32768")); }, 201,
                  stops_after(text::kLandingCasePrompt.view())},
        // Maximum work, as every landing case other than 1.
        LimitCase{"landing_case_minus_32768", [] { return std::string(typical_with(0, "-32768")); },
                  0, as_with_input(typical_with(0, "0"))},
        LimitCase{"landing_case_2147483648",
                  [] { return std::string(typical_with(0, "2147483648")); }, 106,
                  stops_after(text::kLandingCasePrompt.view())},
        LimitCase{"landing_case_minus_2147483648",
                  [] { return std::string(typical_with(0, "-2147483648")); }, 201,
                  stops_after(text::kLandingCasePrompt.view())},
        // -1 as a 16-bit number: maximum work.
        LimitCase{"landing_case_0xFFFFFFFF",
                  [] { return std::string(typical_with(0, "0xFFFFFFFF")); }, 0,
                  as_with_input(typical_with(0, "0"))},
        // Material -1: no material, E = 0, and the deflection divides by E x JX.
        LimitCase{"material_0xFFFFFFFF", [] { return std::string(typical_with(4, "0xFFFFFFFF")); },
                  200, stops_after(text::kEndWidthPrompt.view())},
        // 4 x GS, the first trial load, set up after the wing area.
        LimitCase{"weight_1e308_overflows_the_first_load",
                  [] { return std::string(typical_with(1, "1e308")); }, 205,
                  stops_after(text::kWingAreaPrompt.view())},
        LimitCase{"weight_1e309", [] { return std::string(typical_with(1, "1e309")); }, 205,
                  stops_after(text::kWeightPrompt.view())},
        // Below the smallest denormal: the wing area reads as 0, and the landing speed
        // divides by it after the material answer.
        LimitCase{"wing_area_1e_minus_330", [] { return typical_with(2, "1e-330"); }, 200,
                  stops_after(std::string(text::kAfterMaterialLine.view()) + "\r\n")},
        // A denormal wing area: a landing speed of some 10^78 m/s, accepted at once.
        LimitCase{"wing_area_denormal", [] { return typical_with(2, "1e-310"); }, 0,
                  holds("E+078")},
        // A denormal weight: no energy anywhere, and the verdict divides 0 by 0.
        LimitCase{"weight_denormal", [] { return std::string(typical_with(1, "4.9e-324")); }, 207,
                  stops_after(text::kEndWidthPrompt.view())}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vimtak::testing
