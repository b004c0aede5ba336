// vimtak-check on designs with absurd numbers, as a user types them: each check ends
// (its time is measured by bench/check_edges/check_edges_bench.sh, not here), with every
// exact group that has no solution saying why in the JSON and in the table.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "check/check_design.h"
#include "check/check_output.h"
#include "check/check_picture.h"
#include "check/exact_summary.h"
#include "check_binary.h"
#include "check_fixture.h"
#include "plot/stress_scale.h"
#include "support/design_fixture.h"

namespace vimtak::check {
namespace {

using testing::check_of;
using testing::run_check_binary;

struct EdgeCase {
  const char* name;
  std::vector<std::string> changed;  // in place of the typical design's answers, or added
  const char* exact;                 // the exact beam at the method's load: "" when solved
  const char* exact_balanced;        // the exact balance's reason
  const char* screen_design;         // the screen's design load: "" when solved
  const char* table_line;            // a line of the table that says why
};

void PrintTo(const EdgeCase& c, std::ostream* out) {
  *out << c.name;
}

std::vector<std::string> typical_with(const std::vector<std::string>& changed) {
  std::vector<std::string> words = {"prpos=1", "gs=600",  "skr=10", "po=2", "parmat=3",
                                    "deln=20", "delk=12", "bn=60",  "bk=40"};
  for (const std::string& c : changed) {
    const std::string name = c.substr(0, c.find('=') + 1);
    bool replaced = false;
    for (std::string& w : words) {
      if (w.rfind(name, 0) == 0) {
        w = c;
        replaced = true;
      }
    }
    if (!replaced) words.push_back(c);
  }
  return words;
}

class AbsurdDesign : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(AbsurdDesign, EndsWithItsUnsolvedGroupsSayingWhy) {
  const EdgeCase& c = GetParam();
  std::vector<std::string> arguments = typical_with(c.changed);
  const auto table = run_check_binary(arguments);
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_NE(table.out.find(c.table_line), std::string::npos) << table.out;

  arguments.push_back("--json");
  const auto json = run_check_binary(arguments);
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json doc = nlohmann::json::parse(json.out);
  auto expect_group = [](const nlohmann::json& group, const std::string& reason) {
    if (reason.empty()) {
      EXPECT_EQ(group["solved"], true) << group.dump().substr(0, 200);
    } else {
      EXPECT_EQ(group["solved"], false);
      EXPECT_EQ(group["reason"], reason);
    }
  };
  {
    SCOPED_TRACE("exact");
    expect_group(doc["exact"], c.exact);
  }
  {
    SCOPED_TRACE("exact_balanced");
    expect_group(doc["exact_balanced"], c.exact_balanced);
    EXPECT_GT(doc["exact_balanced"]["unsolved_load"].get<double>(), 0);
  }
  {
    SCOPED_TRACE("screen design");
    expect_group(doc["screen"]["design"], c.screen_design);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Checks, AbsurdDesign,
    ::testing::Values(EdgeCase{"weight_1e30",
                               {"gs=1e30"},
                               "beyond-reach",
                               "beyond-reach",
                               "beyond-reach",
                               "exact curve: no exact shape from about "},
                      EdgeCase{"weight_1e6",
                               {"gs=1e6"},
                               "beyond-reach",
                               "beyond-reach",
                               "beyond-reach",
                               "the load lies beyond the exact solver's reach"},
                      // The normative energy is beyond every load the solver reaches; the screen's
                      // velocity, clamped into the band, is not.
                      EdgeCase{"wing_area_1e_minus_300",
                               {"skr=1e-300"},
                               "",
                               "beyond-reach",
                               "",
                               "exact curve: no exact shape from about "},
                      // A root a million metres above the axle: a column nearly vertical that
                      // buckles under a gram.
                      EdgeCase{"root_height_1e9",
                               {"yn=1e9"},
                               "beyond-reach",
                               "no-convergence",
                               "no-convergence",
                               "the exact solver's shooting does not converge"}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

// A spring with a section of 0 or below: the method's part as vimtak computes it; the
// exact beam, its balance and the screen not computed, each saying why.
struct SectionCase {
  const char* name;
  std::vector<std::string> changed;
  const char* ending;  // the method's, as vimtak's
  const char* named;   // the answers the sentence names
};

void PrintTo(const SectionCase& c, std::ostream* out) {
  *out << c.name;
}

class SectionNotPositive : public ::testing::TestWithParam<SectionCase> {};

TEST_P(SectionNotPositive, LeavesTheMethodAsItIsAndComputesNothingExact) {
  const SectionCase& c = GetParam();
  std::vector<std::string> arguments = typical_with(c.changed);
  const std::string sentence = std::string("A section of the spring is 0 or below (") + c.named +
                               "): the exact beam, its energy balance and the screen are not "
                               "computed.";
  const auto table = run_check_binary(arguments);
  ASSERT_EQ(table.status, 0) << table.err;
  for (const char* line : {"exact curve: not computed: a section of the spring is 0 or below\n",
                           "  not computed: a section of the spring is 0 or below\n"})
    EXPECT_NE(table.out.find(line), std::string::npos) << table.out;
  EXPECT_NE(table.out.find(sentence + "\n"), std::string::npos) << table.out;
  EXPECT_EQ(table.out.find("passed"), std::string::npos) << table.out;

  arguments.push_back("--json");
  const auto json = run_check_binary(arguments);
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json doc = nlohmann::json::parse(json.out);
  EXPECT_EQ(doc["method"]["ending"], c.ending);
  for (const char* group : {"exact", "exact_balanced"}) {
    EXPECT_EQ(doc[group],
              nlohmann::json::parse(R"({"solved": false, "reason": "section-not-positive"})"))
        << group;
  }
  EXPECT_EQ(doc["screen"],
            nlohmann::json::parse(R"({"computed": false, "reason": "section-not-positive"})"));
  EXPECT_EQ(doc["remarks"], nlohmann::json::array({sentence}));
}

INSTANTIATE_TEST_SUITE_P(
    Checks, SectionNotPositive,
    ::testing::Values(
        // Negative thicknesses: vimtak's search "converges" at its first trial.
        SectionCase{"both_thicknesses_negative",
                    {"deln=-22", "delk=-12"},
                    "converged",
                    "deln=-22 mm, delk=-12 mm"},
        // A thickness that changes sign along the spring: a segment with none.
        SectionCase{"root_thickness_negative", {"deln=-22"}, "fold-over", "deln=-22 mm"},
        SectionCase{"root_width_zero", {"bn=0"}, "fold-over", "bn=0 mm"}),
    [](const ::testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });

// The picture of a material of one's own: drawn (under parmat=7 too), named as the
// designer's own, its allowable stress its own sb / 1.5, every segment coloured by it.
struct OwnMaterialCase {
  const char* name;
  std::vector<std::string> changed;
  const char* parmat;
};

void PrintTo(const OwnMaterialCase& c, std::ostream* out) {
  *out << c.name;
}

class OwnMaterialPicture : public ::testing::TestWithParam<OwnMaterialCase> {};

TEST_P(OwnMaterialPicture, NamesTheDesignersMaterialAndColoursByItsAllowable) {
  const OwnMaterialCase& c = GetParam();
  std::vector<std::string> arguments = typical_with(c.changed);
  arguments.insert(arguments.end(), {"--svg", "leg.svg"});
  const auto run = run_check_binary(arguments);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string& svg = run.files.at("leg.svg");
  EXPECT_NE(svg.find(std::string("собственный материал конструктора (parmat = <tspan "
                                 "class=\"printed\">") +
                     c.parmat + "</tspan>)"),
            std::string::npos);
  EXPECT_NE(svg.find("360/1.5 = <tspan class=\"printed\">240.0</tspan> кг/мм²"), std::string::npos);
  const plot::StressScale own(240), table(120 / 1.5);
  const std::regex segment(
      R"re(class="segment"[^>]*stroke="(#[0-9a-f]{6})"[^>]*>\s*<title>[^:]*: \|Smax\| = ([0-9.]+) кг/мм², η = \[σ\]/\|Smax\| = ([0-9.]+))re");
  int segments = 0, told_apart = 0;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), segment);
       it != std::sregex_iterator(); ++it, ++segments) {
    const double stress = std::stod((*it)[2]);
    EXPECT_EQ((*it)[1], own.colour(stress).hex()) << stress;
    EXPECT_NEAR(std::stod((*it)[3]), 240 / stress, 0.006) << stress;
    if (own.colour(stress) != table.colour(stress)) ++told_apart;
  }
  EXPECT_EQ(segments, 20);  // the ten of the leg, and again in the close-up of the axle
  EXPECT_GT(told_apart, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, OwnMaterialPicture,
    ::testing::Values(OwnMaterialCase{"material_7_of_ones_own",
                                      {"parmat=7", "e=21000", "sb=360", "gam=7.85"},
                                      "7"},
                      OwnMaterialCase{"steel_of_ones_own_strength", {"sb=360"}, "3"}),
    [](const ::testing::TestParamInfo<OwnMaterialCase>& info) {
      return std::string(info.param.name);
    });

// A spring so stiff (e=1e300) that it barely moves: both columns' displacements lie
// below the exact beam's stated accuracy (1e-9 of the leg's length), and no
// difference of them is shown, in the table, the JSON or the sweep's column; the
// quantities that are not differences of positions keep theirs.
TEST(Differences, AreShownOnlyAboveTheSolversStatedAccuracy) {
  DesignOverrides stiff;
  stiff.e = 1e300;
  const CheckInputs inputs{vimtak::testing::kTypicalDesign, stiff};
  const std::optional<MethodRun> run = run_method(inputs);
  ASSERT_TRUE(run);
  const CheckReport report = check_method_run(*run);
  ASSERT_TRUE(report.exact);
  const double accuracy = displacement_accuracy(run->model);
  EXPECT_NEAR(accuracy, 1e-9 * 8.8e2, 1e-7);  // a leg of about 880 mm
  EXPECT_LT(std::abs(run->method.DELY.value()), accuracy);

  const nlohmann::json doc = nlohmann::json::parse(check_json(report, inputs));
  const nlohmann::json& differences = doc["exact"]["difference_percent"];
  for (const char* key : {"dely", "delx", "delyr", "delxr"})
    EXPECT_TRUE(differences[key].is_null()) << key << ": " << differences[key];
  for (const char* key : {"smaxmax", "wst", "ny"}) EXPECT_TRUE(differences[key].is_number()) << key;
  const std::string table = check_table(report);
  const std::regex dely_row("axle vertical displacement, mm +[-0-9.]+ +[-0-9.]+ +- *\n");
  EXPECT_TRUE(std::regex_search(table, dely_row)) << table;
  EXPECT_FALSE(exact_summary(*run).dely_differs);
  const std::optional<std::string> picture = check_svg(report);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->find("% к методу"), std::string::npos);

  // The typical design's displacements lie far above it: every difference shown.
  const std::optional<MethodRun> typical =
      run_method(CheckInputs{vimtak::testing::kTypicalDesign, {}});
  const nlohmann::json typical_doc = nlohmann::json::parse(
      check_json(check_method_run(*typical), CheckInputs{vimtak::testing::kTypicalDesign, {}}));
  for (const char* key : {"dely", "delx", "delyr", "delxr"})
    EXPECT_TRUE(typical_doc["exact"]["difference_percent"][key].is_number()) << key;
  EXPECT_NE(check_svg(check_method_run(*typical))->find("мм (+3.55 % к методу)"),
            std::string::npos);
  const ExactSummary summary = exact_summary(*typical);
  EXPECT_TRUE(summary.dely_differs);
  EXPECT_NEAR(summary.dely_difference, 3.55, 0.005);
}

TEST(SectionNotPositive, LeavesTheSweepsExactColumnsEmpty) {
  const std::optional<MethodRun> run =
      run_method(CheckInputs{DesignAnswers{1, 600, 10, 2, 3, -22, -12, 60, 40}, {}});
  ASSERT_TRUE(run);
  ASSERT_EQ(run->ending, Ending::Converged);
  EXPECT_FALSE(exact_summary(*run).computed);
  // Every section above 0, and the width 0 only at the wheel end's point: the mean
  // section of the first segment is above 0, and the check is made.
  EXPECT_EQ(section_fault(check_of({1, 600, 10, 2, 3, 20, 12, 60, 40}).run.model), "");
  EXPECT_EQ(section_fault(check_of({1, 600, 10, 2, 3, 20, 12, 60, 0}).run.model), "");
}

}  // namespace
}  // namespace vimtak::check
