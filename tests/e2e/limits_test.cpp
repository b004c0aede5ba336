// Whole runs at the limits of the input: huge lines, garbage, endless blank lines and
// numbers at the edges of their ranges. Each ends with its exit status, quickly, in
// bounded memory.
#include <gtest/gtest.h>

#include <string>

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

struct LimitCase {
  const char* name;
  std::string (*input)();  // built when the case runs: some inputs are large
  int status;
  bool typical_console;  // the console is exactly that of the typical run
  const char* console_holds = "";
};

void PrintTo(const LimitCase& c, std::ostream* out) {
  *out << c.name;
}

class Limit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(Limit, EndsAsTheRulesSay) {
  const LimitCase& c = GetParam();
  const ProgramRun run = run_vimtak(c.input());
  EXPECT_EQ(run.status, c.status);
  EXPECT_LT(run.seconds, 1.0);
  EXPECT_LT(run.max_rss_kb, 64 * 1024) << "memory stays bounded";
  if (c.typical_console) {
    EXPECT_TRUE(SameBytes(read_file(kGolden + "/typical.out"), run.console));
  }
  EXPECT_NE(run.console.find(c.console_holds), std::string::npos) << c.console_holds;
  if (c.status != 0) {
    EXPECT_NE(run.console.find("Runtime error " + std::to_string(c.status) + " at $"),
              std::string::npos);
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
                  0, true},
        LimitCase{"50_megabytes_without_a_line_end", [] { return std::string(fifty_megabytes()); },
                  106, false},
        LimitCase{"binary_garbage",
                  [] {
                    return std::string(std::string("\xFF\xFE\x80\x01\x02\x7F\x1B[2J\x00\x9C", 11) +
                                       "\n");
                  },
                  106, false},
        LimitCase{"thousands_of_blank_lines",
                  [] {
                    return std::string("1\n" + std::string(5000, '\n') +
                                       typical_with(0, "").substr(1));
                  },
                  0, true},
        LimitCase{"landing_case_32768", [] { return std::string(typical_with(0, "32768")); }, 201,
                  false},
        LimitCase{"landing_case_minus_32768", [] { return std::string(typical_with(0, "-32768")); },
                  0, false},
        LimitCase{"landing_case_2147483648",
                  [] { return std::string(typical_with(0, "2147483648")); }, 106, false},
        LimitCase{"landing_case_minus_2147483648",
                  [] { return std::string(typical_with(0, "-2147483648")); }, 201, false},
        LimitCase{"landing_case_0xFFFFFFFF",
                  [] { return std::string(typical_with(0, "0xFFFFFFFF")); }, 0, false},
        LimitCase{"material_0xFFFFFFFF", [] { return std::string(typical_with(4, "0xFFFFFFFF")); },
                  200, false},
        LimitCase{"weight_1e308_overflows_the_first_load",
                  [] { return std::string(typical_with(1, "1e308")); }, 205, false},
        LimitCase{"weight_1e309", [] { return std::string(typical_with(1, "1e309")); }, 205, false},
        // Below the smallest denormal: the wing area reads as 0, and the landing speed
        // divides by it.
        LimitCase{"wing_area_1e_minus_330", [] { return typical_with(2, "1e-330"); }, 200, false},
        // A denormal wing area: a landing speed of some 10^78 m/s, accepted at once.
        LimitCase{"wing_area_denormal", [] { return typical_with(2, "1e-310"); }, 0, false,
                  "E+078"},
        // A denormal weight: no energy anywhere, and the verdict divides 0 by 0.
        LimitCase{"weight_denormal", [] { return std::string(typical_with(1, "4.9e-324")); }, 207,
                  false}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vimtak::testing
