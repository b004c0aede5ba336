// The method's stages from one place: the model is the record as GEOMETRY leaves it,
// the method's record is the one whose report vimtak writes, bit for bit, and the
// ending is the search's, for every reference case that runs to an ending, with and
// without the designer's own leg.
#include "app/method_run.h"

#include <gtest/gtest.h>

#include <string>

#include "app/design_setup.h"
#include "support/bytes_compare.h"
#include "support/design_fixture.h"
#include "support/golden_case.h"
#include "support/record_compare.h"

namespace vimtak::testing {
namespace {

struct EndingCase {
  const char* name;
  Ending ending;
};

const EndingCase kCases[] = {
    {"typical", Ending::Converged},        {"mat3_max", Ending::Converged},
    {"mat1_op", Ending::Converged},        {"end_trial1", Ending::Converged},
    {"end_notconv", Ending::NotConverged}, {"fold_steel_thin", Ending::FoldOver},
};

TEST(MethodRun, IsTheProgramsRunForEveryEndingBitForBit) {
  for (const EndingCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const DesignAnswers answers = answers_of_case(c.name);
    MethodRun run = run_method_stages(answers, DesignOverrides{});
    EXPECT_EQ(run.ending, c.ending);
    std::string where;
    EXPECT_TRUE(same_record_bytes(run.model, state_with_model(answers), where))
        << "the model: " << where;
    EXPECT_TRUE(
        SameBytes(read_file(kGoldenDir + "/" + c.name + ".report"), final_report(run.method)));
  }
}

// A spring thick enough for the glass-fibre-like material of kOwnLegAndMaterial.
constexpr DesignAnswers kThickGlassSpring{1, 600, 10, 2, 3, 40, 30, 90, 70};

TEST(MethodRun, FollowsTheDesignersOwnLegAndTheSearchOnIt) {
  const MethodRun run = run_method_stages(kThickGlassSpring, kOwnLegAndMaterial);
  std::string where;
  EXPECT_TRUE(same_record_bytes(run.model,
                                state_with_own_leg(kThickGlassSpring, kOwnLegAndMaterial), where))
      << "the model: " << where;
  CALCSTATE s = state_with_own_leg(kThickGlassSpring, kOwnLegAndMaterial);
  const Ending ending = search_design_load(s);
  finish_ending(s, ending, [](const CALCSTATE&) {});
  EXPECT_EQ(run.ending, ending);
  EXPECT_EQ(ending, Ending::Converged);  // so that the ending has its conversions to show
  EXPECT_TRUE(same_record(run.method, s, where)) << "the method: " << where;
}

}  // namespace
}  // namespace vimtak::testing
