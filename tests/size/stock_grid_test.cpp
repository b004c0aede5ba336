// The stock ranges, the designs a grid makes, and the corners of its boxes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "size_fixture.h"

namespace vimtak::size {
namespace {

struct RangeCase {
  const char* text;
  // A reading that succeeds has an empty message, so one comparison serves both the accepted and
  // the refused texts.
  const char* error;  // empty: read
  friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class StockRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(StockRanges, ReadOrRefusedWithTheReason) {
  const tool::Result<StockRange> r = read_stock_range(GetParam().text, "--thickness");
  EXPECT_EQ(r.outcome().message(), GetParam().error);
  const bool reads = std::string_view(GetParam().error).empty();
  // The kind of failure is checked apart from its message: every refusal in the table has to count
  // as bad input.
  EXPECT_EQ(r.outcome().failure(), reads ? tool::Failure::None : tool::Failure::BadInput);
  if (r) {
    EXPECT_EQ(r->text, GetParam().text) << "kept as given, for the messages";
  }
}

// The two texts from 60 to 5 are refused for different reasons: with 0.5 the step never reaches
// the stop, while with -0.5 it does, but the stock must run upwards. The range 20:20:1 is
// accepted, so a stock of a single size is allowed.
INSTANTIATE_TEST_SUITE_P(
    Table, StockRanges,
    ::testing::Values(
        RangeCase{"5:60:0.5", ""}, RangeCase{"20:20:1", ""}, RangeCase{"0.5:1:0.25", ""},
        RangeCase{"60:5:0.5",
                  "--thickness \"60:5:0.5\": the step of the range \"60:5:0.5\" leads away "
                  "from its stop"},
        RangeCase{"60:5:-0.5",
                  "--thickness \"60:5:-0.5\" runs downwards; give it as MIN:MAX with a step "
                  "above 0"},
        RangeCase{"5:60:0", "--thickness \"5:60:0\": the step of the range \"5:60:0\" is zero"},
        RangeCase{"0:10:1", "--thickness \"0:10:1\" starts at 0 mm; a section needs more than 0"},
        RangeCase{"20", "--thickness \"20\" is not a range MIN:MAX:STEP"},
        RangeCase{"5:60", "--thickness \"5:60\" is not a range MIN:MAX:STEP"},
        RangeCase{"5:6,5:1",
                  "--thickness \"5:6,5:1\": \"5:6,5:1\" is neither a number nor a range "
                  "start:stop:step"}));

// The values are compared exactly, so they must be the very doubles that 19.9 and 20.1 read as;
// rounding errors built up by repeated adding would fail. The middle text is "20", without a
// trailing ".0".
TEST(StockRanges, KeepTheDialogsNumbersAndTheirTexts) {
  const StockRange r = stock("19.9:20.1:0.1");
  ASSERT_EQ(r.values.count(), 3u);
  EXPECT_EQ(r.values.value(0), 19.9);
  EXPECT_EQ(r.values.value(2), 20.1);
  EXPECT_EQ(r.values.text(1), "20");
}

struct GridShape {
  bool uniform_thickness, uniform_width;
  // Four thicknesses give 4+3+2+1 = 10 tapered pairs and three widths give 3+2+1 = 6. A uniform
  // side has one design for each size, so 4 or 3.
  std::uint64_t size;  // of a grid of 4 thicknesses and 3 widths
  friend void PrintTo(const GridShape& g, std::ostream* os) {
    *os << (g.uniform_thickness ? "uniform" : "tapered") << " thickness, "
        << (g.uniform_width ? "uniform" : "tapered") << " width";
  }
};

class Grids : public ::testing::TestWithParam<GridShape> {};

// design_at lists exactly the designs the grid contains, each once, in the grid's order.
TEST_P(Grids, ListEveryTaperedOrUniformDesignOnceInOrder) {
  const GridShape& shape = GetParam();
  const StockGrid grid(stock("10:16:2"), stock("40:60:10"), shape.uniform_thickness,
                       shape.uniform_width);
  EXPECT_EQ(grid.size(), shape.size);
  std::set<GridDesign> listed;
  GridDesign previous{};
  for (std::uint64_t i = 0; i < grid.size(); ++i) {
    const GridDesign d = grid.design_at(i);
    EXPECT_TRUE(grid.contains(d));
    // The first design has no predecessor. From then on each must be strictly greater, which rules
    // out repeats as well as a wrong order.
    if (i > 0) {
      EXPECT_LT(previous, d);
    }
    previous = d;
    listed.insert(d);
  }
  // Asks contains about all 4 x 4 x 3 x 3 = 144 index combinations. The listed designs are all
  // contained and all different, so equal counts mean that design_at leaves none out.
  std::uint64_t contained = 0;
  for (std::uint32_t a = 0; a < 4; ++a)
    for (std::uint32_t b = 0; b < 4; ++b)
      for (std::uint32_t c = 0; c < 3; ++c)
        for (std::uint32_t d = 0; d < 3; ++d) contained += grid.contains({a, b, c, d});
  EXPECT_EQ(contained, shape.size);
  EXPECT_EQ(listed.size(), shape.size);
}

INSTANTIATE_TEST_SUITE_P(Shapes, Grids,
                         ::testing::Values(GridShape{false, false, 10 * 6},
                                           GridShape{true, false, 4 * 6},
                                           GridShape{false, true, 10 * 3},
                                           GridShape{true, true, 4 * 3}));

// The corners of every box of a small grid: each design of the box lies between them,
// index by index, and both are designs of the box.
TEST(Boxes, EveryDesignLiesBetweenTheLightestAndTheStrongest) {
  for (const bool uniform : {false, true}) {
    const StockGrid grid(stock("10:16:2"), stock("40:60:10"), false, uniform);
    int boxes = 0, empty = 0;
    GridBox box{};
    // The loops run directly on the fields of the box and cover every range of deln, delk and bn
    // with low no greater than high: 10 x 10 x 6 = 600 boxes in each pass. Some hold no design,
    // for example deln indices 0 to 1 with delk indices 2 to 3, as delk may not exceed deln.
    for (box.low[kDeln] = 0; box.low[kDeln] < 4; ++box.low[kDeln])
      for (box.high[kDeln] = box.low[kDeln]; box.high[kDeln] < 4; ++box.high[kDeln])
        for (box.low[kDelk] = 0; box.low[kDelk] < 4; ++box.low[kDelk])
          for (box.high[kDelk] = box.low[kDelk]; box.high[kDelk] < 4; ++box.high[kDelk])
            for (box.low[kBn] = 0; box.low[kBn] < 3; ++box.low[kBn])
              for (box.high[kBn] = box.low[kBn]; box.high[kBn] < 3; ++box.high[kBn]) {
                // With a uniform width bk follows bn, so its range in the box is only a
                // placeholder. Otherwise it is fixed at the upper two widths, which leaves a box
                // empty when bn can only be the smallest.
                box.low[kBk] = uniform ? 0 : 1;
                box.high[kBk] = uniform ? 0 : 2;
                GridDesign lightest, strongest;
                const bool any = lightest_of(grid, box, lightest);
                // Both corners have to agree on whether the box holds a design at all.
                EXPECT_EQ(strongest_of(grid, box, strongest), any);
                int inside = 0;
                // The reference is a plain scan of the whole grid, independent of how the corners
                // are worked out.
                for (std::uint64_t i = 0; i < grid.size(); ++i) {
                  const GridDesign d = grid.design_at(i);
                  bool in = true;
                  for (int k = 0; k < kDimensions; ++k) {
                    // bk is not held against its placeholder range when the width is uniform;
                    // doing so would wrongly drop designs with a larger width.
                    if ((k == kBk && uniform)) continue;
                    in = in && d[k] >= box.low[k] && d[k] <= box.high[k];
                  }
                  if (!in) continue;
                  ++inside;
                  for (int k = 0; k < kDimensions; ++k) {
                    EXPECT_LE(lightest[k], d[k]);
                    EXPECT_GE(strongest[k], d[k]);
                  }
                }
                if (any) {
                  EXPECT_TRUE(grid.contains(lightest) && grid.contains(strongest));
                  ++boxes;
                } else {
                  EXPECT_EQ(inside, 0);
                  ++empty;
                }
              }
    // These floors make sure that each pass met plenty of both kinds of box, so neither branch
    // above passes for want of cases.
    EXPECT_GT(boxes, 100);
    EXPECT_GT(empty, 10);
  }
}

// The mass grows along every side of the grid: the bound of a box is its lightest
// design.
TEST(Mass, GrowsWithEverySectionAnswer) {
  const SizingProblem p = problem_of({1, 600, 10, 2, 3}, "5:60:5.5", "20:200:20");
  for (std::uint64_t i = 0; i < p.grid.size(); ++i) {
    const GridDesign d = p.grid.design_at(i);
    const double mass = spring_mass(inputs_of(p, d));
    for (int k = 0; k < kDimensions; ++k) {
      // One step up on one side is enough. Any design that is no smaller on every side can be
      // reached by such steps inside the grid, raising deln before delk and bn before bk, so the
      // growth carries over to whole boxes.
      GridDesign up = d;
      ++up[k];
      // The step may go past the last size or break the taper. contains must therefore be asked
      // before the indices are turned into inputs.
      if (!p.grid.contains(up)) continue;
      EXPECT_LT(mass, spring_mass(inputs_of(p, up))) << design_text(p, d) << " side " << k;
    }
  }
}

}  // namespace
}  // namespace vimtak::size
