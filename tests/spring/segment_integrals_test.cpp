// The unit-load slopes and segment integrals of a load step, both ways the program
// takes them (the formula as written, and by exact halves), pair by pair bit for bit
// the formula as written, on random segments and unit moments. The deflection's own
// tests reach the written-order path only through loads so small that a step moment
// lies below 2^-1021, where few bits are left to round; here it is driven directly
// with operands of every size.
#include "spring/segment_integrals.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "support/written_order_deflection.h"

namespace vimtak::testing {
namespace {

class RandomOperands {
 public:
  explicit RandomOperands(std::uint64_t seed) : random_(seed) {}

  double uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
  double signed_uniform(double low, double high) {
    return uniform(low, high) * (uniform(0, 1) < 0.5 ? -1 : 1);
  }
  // Spread evenly over the powers of ten from `low` to `high`, either sign.
  double magnitude(double low, double high) {
    return std::exp(uniform(std::log(low), std::log(high))) * (uniform(0, 1) < 0.5 ? -1 : 1);
  }

 private:
  std::mt19937_64 random_;
};

// A load step's moment and slope: ordinary ones, and now and then one so small that
// its half is not exact (which the halved path must never be given).
double step_moment(RandomOperands& random, bool halves_exact) {
  if (!halves_exact && random.uniform(0, 1) < 0.3) return random.magnitude(4.9e-324, 1e-300);
  return random.magnitude(1e-6, 1e6);
}

// One load step of one analysis: `kSegments` segments with random pairs on each, every
// pair with its own two unit moments.
struct Step {
  std::vector<SegmentTerms> segments;  // segments[0] is unused, as in the record
  std::vector<double> M1;
  std::vector<double> TM1;
  std::vector<double> IT1;
};

constexpr int kSegments = 11;

struct Layout {
  std::vector<int> segment_of;
  std::vector<int> moment_of;
  std::vector<int> column_start;
};

// The pairs of the deflection: on segment I, one for each unit force J = 1 .. I.
Layout pairs_of_a_load_step() {
  Layout layout;
  for (int i = 1; i <= kSegments; ++i) {
    layout.column_start.push_back(static_cast<int>(layout.segment_of.size()));
    for (int j = 1; j <= i; ++j) {
      layout.moment_of.push_back(2 * static_cast<int>(layout.segment_of.size()));
      layout.segment_of.push_back(i);
    }
  }
  layout.column_start.push_back(static_cast<int>(layout.segment_of.size()));
  return layout;
}

Step random_step(RandomOperands& random, const Layout& layout, bool halves_exact) {
  Step step;
  step.segments.resize(kSegments + 1);
  for (int i = 1; i <= kSegments; ++i) {
    SegmentTerms& segment = step.segments[static_cast<std::size_t>(i)];
    segment.MP = step_moment(random, halves_exact);
    segment.TMP = step_moment(random, halves_exact);
    segment.DZ = random.uniform(0.3, 15);
    segment.E = random.uniform(0, 1) < 0.5 ? 2.1e6 : random.uniform(2e5, 1.2e7);
    segment.JX = std::fabs(random.magnitude(1e-4, 1e3));
    segment.MP_half = segment.MP / 2;
    segment.TMP_half = segment.TMP / 2;
  }
  const std::size_t pairs = layout.segment_of.size();
  step.M1.resize(2 * pairs);
  for (std::size_t p = 0; p < pairs; ++p) {
    step.M1[2 * p] = random.uniform(0, 1) < 0.1 ? 0 : random.signed_uniform(0, 90);
    step.M1[2 * p + 1] = random.signed_uniform(0, 90);
  }
  step.TM1.assign(pairs, 0);
  step.IT1.assign(pairs, 0);
  return step;
}

struct PathCase {
  const char* name;
  bool halves_exact;  // the path taken: by halves, or the formula as written
  int analyses;       // taken side by side
};

void PrintTo(const PathCase& c, std::ostream* out) {
  *out << c.name;
}

class SegmentIntegrals : public ::testing::TestWithParam<PathCase> {};

TEST_P(SegmentIntegrals, RandomPairsBitForBitTheFormulaAsWritten) {
  const PathCase& c = GetParam();
  RandomOperands random(0x5e9a0000u + (c.halves_exact ? 1u : 0u) + 2u * c.analyses);
  const Layout layout = pairs_of_a_load_step();
  constexpr int kSteps = 400;
  long pairs = 0;
  for (int n = 0; n < kSteps; ++n) {
    std::vector<Step> steps;
    std::vector<PairColumns> columns;
    for (int a = 0; a < c.analyses; ++a)
      steps.push_back(random_step(random, layout, c.halves_exact));
    for (Step& step : steps)
      columns.push_back({step.segments.data(), step.M1.data(), step.TM1.data(), step.IT1.data()});
    set_slopes_and_integrals(columns.data(), c.analyses, layout.segment_of.data(),
                             layout.moment_of.data(), layout.column_start.data(), kSegments,
                             c.halves_exact);
    for (int a = 0; a < c.analyses; ++a) {
      const Step& step = steps[static_cast<std::size_t>(a)];
      for (std::size_t p = 0; p < layout.segment_of.size(); ++p, ++pairs) {
        const SegmentTerms& segment = step.segments[static_cast<std::size_t>(layout.segment_of[p])];
        const double M1 = step.M1[static_cast<std::size_t>(layout.moment_of[p])];
        const double M1_end = step.M1[static_cast<std::size_t>(layout.moment_of[p]) + 1];
        const double TM1 =
            static_cast<double>((static_cast<long double>(M1_end) - M1) / segment.DZ);
        const double IT1 = static_cast<double>(segment_integral_in_written_order(
            TM1, segment.MP, M1, segment.TMP, segment.DZ, segment.E, segment.JX));
        const std::string named = "step " + std::to_string(n) + ", analysis " + std::to_string(a) +
                                  ", pair " + std::to_string(p);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(step.TM1[p]), std::bit_cast<std::uint64_t>(TM1))
            << named << ": TM1 " << step.TM1[p] << " against " << TM1;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(step.IT1[p]), std::bit_cast<std::uint64_t>(IT1))
            << named << ": IT1 " << step.IT1[p] << " against " << IT1;
        // The one pair's integral, as the deflection takes it for a trial that
        // divides by zero: the same.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(segment_integral(segment, TM1, M1)),
                  std::bit_cast<std::uint64_t>(IT1))
            << named << ": one pair alone";
      }
    }
  }
  EXPECT_EQ(pairs, kSteps * c.analyses * kSegments * (kSegments + 1) / 2);
}

INSTANTIATE_TEST_SUITE_P(Paths, SegmentIntegrals,
                         ::testing::Values(PathCase{"as_written", false, 1},
                                           PathCase{"as_written_side_by_side", false, 2},
                                           PathCase{"by_halves", true, 1},
                                           PathCase{"by_halves_side_by_side", true, 2}),
                         [](const ::testing::TestParamInfo<PathCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vimtak::testing
