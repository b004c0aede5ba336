// The design-load search in process: its three endings, the trial counter, the
// geometric lowering of the load, and that it allocates nothing.
#include "app/search.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "support/design_fixture.h"
#include "support/random_designs.h"
#include "support/record_compare.h"
#include "support/written_order_deflection.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Every heap allocation of this test program is counted. (g++ cannot see that the
// replaced operators pair malloc with free and warns.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace vimtak::testing {
namespace {

struct SearchCase {
  const char* name;
  DesignAnswers design;
  Ending ending;
  int ks;
};

void PrintTo(const SearchCase& c, std::ostream* out) {
  *out << c.name;
}

class Search : public ::testing::TestWithParam<SearchCase> {};

TEST_P(Search, EndsAsExpected) {
  const SearchCase& c = GetParam();
  CALCSTATE s = state_with_model(c.design);
  EXPECT_EQ(search_design_load(s), c.ending);
  EXPECT_EQ(s.KS, c.ks);
  // Trial k tries 4 x GS lowered by one hundredth k - 1 times; after the 150th rejected
  // trial (KS = 151) it has been lowered 150 times.
  EXPECT_NEAR(s.PYMAX, 4 * c.design.gs * std::pow(0.99, c.ks - 1), 1e-9 * c.design.gs);
  if (c.ending == Ending::FoldOver) {
    EXPECT_LT(s.RZY, -0.0001);
  } else {
    EXPECT_GT(s.RZY, 0.0001);
  }
}

// The search deflects each next trial together with the current one; its ending and
// its whole record are bit for bit those of the search one trial after the other, each
// deflected with the loop as written.
::testing::AssertionResult searches_as_written(const CALCSTATE& model, const std::string& named,
                                               Ending* ending) {
  CALCSTATE s = model;
  CALCSTATE plain = s;
  *ending = search_in_written_order(plain);
  if (search_design_load(s) != *ending) {
    return ::testing::AssertionFailure() << named << ": another ending";
  }
  std::string where;
  if (!same_record(s, plain, where)) {
    return ::testing::AssertionFailure() << named << ", trial " << plain.KS << ": " << where;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult searches_as_written(const DesignAnswers& design, Ending* ending) {
  return searches_as_written(state_with_model(design), describe(design), ending);
}

TEST_P(Search, BitForBitOneTrialAtATimeAsWritten) {
  Ending ending = Ending::Converged;
  EXPECT_TRUE(searches_as_written(GetParam().design, &ending));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, Search,
    ::testing::Values(
        SearchCase{"typical", kTypicalDesign, Ending::Converged, 119},
        SearchCase{"first_trial", {1, 300, 8, 4, 3, 40, 40, 120, 120}, Ending::Converged, 1},
        SearchCase{"last_trial", {1, 600, 10, 0.86, 3, 20, 12, 60, 40}, Ending::Converged, 150},
        SearchCase{
            "never_accepted", {1, 600, 10, 0.5, 3, 20, 12, 60, 40}, Ending::NotConverged, 151},
        SearchCase{"fold_over", {0, 1450, 11, 1.8, 3, 9, 8, 30, 30}, Ending::FoldOver, 1}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

// Random designs end on either trial of a pair, the one taken first or the next one
// taken with it; accepted, folded over (at the first trial: lower loads that follow do
// not fold over), never accepted.
TEST(Search, RandomDesignsBitForBitOneTrialAtATimeAsWritten) {
  RandomDesigns random(0x5ea5c000u);
  constexpr int kSearches = 120;
  int endings[3][2] = {};  // by ending, and by whether the last trial was taken first
  for (int n = 0; n < kSearches; ++n) {
    const DesignAnswers design = random.design();
    Ending ending = Ending::Converged;
    ASSERT_TRUE(searches_as_written(design, &ending));
    CALCSTATE s = state_with_model(design);
    search_in_written_order(s);
    const int last_trial = ending == Ending::NotConverged ? kTrialLimit : s.KS;
    ++endings[static_cast<int>(ending)][last_trial % 2];
  }
  const auto ended = [&](Ending ending, bool taken_first) {
    return endings[static_cast<int>(ending)][taken_first ? 1 : 0];
  };
  EXPECT_GT(ended(Ending::Converged, true), 0) << "accepted on a trial taken first";
  EXPECT_GT(ended(Ending::Converged, false), 0) << "accepted on a trial taken second";
  EXPECT_GT(ended(Ending::FoldOver, true), 0) << "folded over";
  EXPECT_GT(ended(Ending::NotConverged, false), 0) << "never accepted";
}

// The same on legs of one's own, where the root off x = 0 makes the unit-load moments
// rounded differences: the whole record, also what reaches no output, as written.
TEST(Search, RandomOwnLegsBitForBitOneTrialAtATimeAsWritten) {
  RandomDesigns random(0x5e1e5000u);
  constexpr int kSearches = 120;
  int endings[3] = {};
  int trials = 0;
  for (int n = 0; n < kSearches; ++n) {
    const DesignAnswers design = random.design();
    const DesignOverrides leg = random.own_leg();
    const CALCSTATE model = state_with_own_leg(design, leg);
    Ending ending = Ending::Converged;
    ASSERT_TRUE(searches_as_written(model, describe(design) + ", " + describe(leg), &ending));
    CALCSTATE s = model;
    search_in_written_order(s);
    trials += s.KS;
    ++endings[static_cast<int>(ending)];
  }
  // Accepted and folded over, and long searches among them.
  EXPECT_GT(endings[static_cast<int>(Ending::Converged)], kSearches / 10);
  EXPECT_GT(endings[static_cast<int>(Ending::FoldOver)], kSearches / 10);
  EXPECT_GT(trials, kSearches * 10);
}

TEST(Search, FirstAcceptedTrialKeepsFourTimesTheWeight) {
  CALCSTATE s = state_with_model({1, 300, 8, 4, 3, 40, 40, 120, 120});
  ASSERT_EQ(search_design_load(s), Ending::Converged);
  EXPECT_EQ(s.PYMAX.value(), 1200.0);
}

TEST(Search, NeverAcceptedLowersTheLoad150Times) {
  CALCSTATE s = state_with_model({1, 600, 10, 0.5, 3, 20, 12, 60, 40});
  ASSERT_EQ(search_design_load(s), Ending::NotConverged);
  EXPECT_NEAR(s.PYMAX / s.GS, 0.8858, 5e-5);
}

TEST(Search, AllocatesNothing) {
  CALCSTATE s = state_with_model({1, 600, 10, 0.5, 3, 20, 12, 60, 40});
  const long before = allocations.load();
  search_design_load(s);
  EXPECT_EQ(allocations.load(), before);
}

TEST(Search, ConversionsToMillimetres) {
  CALCSTATE s{};
  s.KT = 12;
  s.DELY = 1.5;
  s.DELX = -0.25;
  s.DELYR = 2;
  s.DELXR = 3;
  s.DPP = 0.072;
  s.DELN = 2;
  s.DELK = 1.2;
  s.BN = 6;
  s.BK = 4;
  convert_results_to_mm(s);
  EXPECT_EQ(s.DELY.value(), 15.0);
  EXPECT_EQ(s.DELX.value(), -2.5);
  EXPECT_EQ(s.DELYR.value(), 20.0);
  EXPECT_EQ(s.DELXR.value(), 30.0);
  EXPECT_EQ(s.DPP.value(), 72.0);
  EXPECT_EQ(s.DELN.value(), 20.0);
  EXPECT_EQ(s.DELK.value(), 12.0);
  EXPECT_EQ(s.BN.value(), 60.0);
  EXPECT_EQ(s.BK.value(), 40.0);
  for (int i = 1; i <= 12; ++i) {
    s.X0[i] = i;
    s.Y0[i] = -i;
    s.X[i] = 2 * i;
    s.Y[i] = 0.5 * i;
    s.DXM[i] = 0.25;
    s.DYM[i] = -0.5;
  }
  s.X0[13] = 7;  // beyond the model: left alone
  convert_points_to_mm(s);
  for (int i = 1; i <= 12; ++i) {
    EXPECT_EQ(s.X0[i].value(), 10.0 * i);
    EXPECT_EQ(s.Y0[i].value(), -10.0 * i);
    EXPECT_EQ(s.X[i].value(), 20.0 * i);
    EXPECT_EQ(s.Y[i].value(), 5.0 * i);
    EXPECT_EQ(s.DXM[i].value(), 2.5);
    EXPECT_EQ(s.DYM[i].value(), -5.0);
  }
  EXPECT_EQ(s.X0[13].value(), 7.0);
}

}  // namespace
}  // namespace vimtak::testing
