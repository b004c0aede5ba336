#include "plot/label_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace vimtak::plot {
namespace {

const SvgBox kBox{10, 10, 30, 20};

TEST(LabelPlacement, AStrokeMeetsABoxWithinHalfItsWidth) {
  const struct {
    const char* what;
    Stroke stroke;
    bool meets;
  } cases[] = {
      {"through the box", {{0, 15}, {40, 15}, 1}, true},
      {"wholly inside", {{12, 12}, {14, 14}, 1}, true},
      {"above, half its width short", {{0, 7}, {40, 7}, 5.8}, false},
      {"above, reaching it", {{0, 7}, {40, 7}, 6.2}, true},
      {"past the corner on the diagonal", {{28, 0}, {40, 12}, 1}, false},
      {"across the corner", {{18, 0}, {40, 22}, 1}, true},
      {"vertical, left of the box", {{8, 0}, {8, 40}, 3.8}, false},
      {"vertical, touching the left side", {{8, 0}, {8, 40}, 4.2}, true},
      {"a point, inside", {{20, 15}, {20, 15}, 0}, true},
      {"ending short of the box", {{0, 15}, {9, 15}, 1}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(meets(kBox, c.stroke), c.meets) << c.what;
}

TEST(LabelPlacement, ADiscMeetsABoxWithinItsRadius) {
  EXPECT_TRUE(meets(kBox, Disc{{20, 15}, 1}));
  EXPECT_TRUE(meets(kBox, Disc{{35, 15}, 5.1}));
  EXPECT_FALSE(meets(kBox, Disc{{35, 15}, 4.9}));
  // Off the corner (30, 20) by 3, 4: a distance of 5.
  EXPECT_FALSE(meets(kBox, Disc{{33, 24}, 4.9}));
  EXPECT_TRUE(meets(kBox, Disc{{33, 24}, 5.1}));
}

TEST(LabelPlacement, TakesTheFirstFreeCandidateWithinTheBounds) {
  Obstacles drawn;
  drawn.add(Stroke{{0, 15}, {100, 15}, 2});  // crosses the first candidate
  const SvgBox bounds{0, 0, 100, 100};
  const std::vector<SvgBox> candidates{
      {10, 10, 30, 20},      // crossed
      {90, 30, 110, 40},     // free, but out of the bounds
      {10, 19.5, 30, 29.5},  // free by 3.5 only: the clearance of 4 is not kept
      {10, 30, 30, 40},      // free
      {10, 50, 30, 60},      // free, later
  };
  const SvgBox chosen = place_label(candidates, drawn, bounds, 4);
  EXPECT_EQ(chosen.top, 30);
  EXPECT_EQ(chosen.left, 10);
  // Without the clearance the third is free.
  EXPECT_EQ(place_label(candidates, drawn, bounds, 0).top, candidates[2].top);
}

// Where every candidate is crossed, the nearest free place of the lattice.
TEST(LabelPlacement, PastTheCandidatesTheNearestFreePlace) {
  Obstacles drawn;
  for (double y = 0; y <= 60; y += 6) drawn.add(Stroke{{0, y}, {100, y}, 1});
  drawn.add(SvgBox{0, 60, 100, 80});
  const SvgBox bounds{0, 0, 100, 100};
  const std::vector<SvgBox> candidates{{40, 20, 60, 28}};  // across the line y = 20
  const SvgBox chosen = place_label(candidates, drawn, bounds, 0);
  EXPECT_FALSE(drawn.meet(chosen));
  EXPECT_TRUE(bounds.holds(chosen));
  EXPECT_EQ(chosen.width(), 20);
  EXPECT_EQ(chosen.height(), 8);
  // The gaps between the lines are 5 high: the box stands below the filled one.
  EXPECT_GE(chosen.top, 80);
  EXPECT_NEAR(chosen.left, 40, 4);
  // Nothing free anywhere: the first candidate.
  drawn.add(SvgBox{0, 0, 100, 100});
  const SvgBox nowhere = place_label(candidates, drawn, bounds, 0);
  EXPECT_EQ(nowhere.top, 20);
  EXPECT_EQ(nowhere.left, 40);
}

}  // namespace
}  // namespace vimtak::plot
