#include "plot/drawing_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vimtak::plot {
namespace {

struct GridCase {
  const char* what;
  MmPoint low;
  MmPoint high;
  double step;
  MmBox grid;
};

// Steps of 1, 2 or 5 times a power of ten, at most ten across the larger extent; at
// least a third of a step between the points and the grid's edge.
TEST(DrawingFrame, SpansARoundGridWithAThirdOfAStepToSpare) {
  const GridCase cases[] = {
      {"the leg of a typical run", {0, 0}, {823, 400}, 100, {-100, 900, -100, 500}},
      {"a leg ten times smaller", {0, 0}, {75, 40}, 10, {-10, 80, -10, 50}},
      {"just enough room", {0, 0}, {66, 40}, 10, {-10, 70, -10, 50}},
      {"just too little room", {0, 0}, {67, 40}, 10, {-10, 80, -10, 50}},
      {"ten steps of 20", {0, 0}, {200, 10}, 20, {-20, 220, -20, 20}},
      {"negative heights", {0, -120}, {500, 60}, 50, {-50, 550, -150, 100}},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<MmPoint> points{c.low, c.high};
    const DrawingFrame frame = DrawingFrame::around(points, {0, 0}, 800, 600);
    EXPECT_DOUBLE_EQ(frame.step(), c.step);
    EXPECT_DOUBLE_EQ(frame.grid().x_min, c.grid.x_min);
    EXPECT_DOUBLE_EQ(frame.grid().x_max, c.grid.x_max);
    EXPECT_DOUBLE_EQ(frame.grid().y_min, c.grid.y_min);
    EXPECT_DOUBLE_EQ(frame.grid().y_max, c.grid.y_max);
  }
}

TEST(DrawingFrame, FillsTheRoomAlongOneSideAndKeepsWithinTheOther) {
  const std::vector<MmPoint> wide{{0, 0}, {823, 400}};  // grid 1000 x 600 mm
  const std::vector<MmPoint> tall{{0, 0}, {400, 823}};  // grid 600 x 1000 mm
  const DrawingFrame by_width = DrawingFrame::around(wide, {0, 0}, 860, 540);
  EXPECT_DOUBLE_EQ(by_width.scale(), 0.86);
  EXPECT_DOUBLE_EQ(by_width.width(), 860);
  EXPECT_DOUBLE_EQ(by_width.height(), 516);
  const DrawingFrame by_height = DrawingFrame::around(tall, {0, 0}, 860, 540);
  EXPECT_DOUBLE_EQ(by_height.scale(), 0.54);
  EXPECT_DOUBLE_EQ(by_height.height(), 540);
  EXPECT_DOUBLE_EQ(by_height.width(), 324);
}

// One scale on both axes; the picture's y grows downwards; the grid's top-left
// corner lands on the corner given.
TEST(DrawingFrame, MapsMillimetresWithOneScaleAndYTurnedDown) {
  const std::vector<MmPoint> points{{0, 0}, {823, 400}};
  const DrawingFrame frame = DrawingFrame::around(points, {50, 30}, 860, 540);
  const SvgPoint corner = frame.to_svg({frame.grid().x_min, frame.grid().y_max});
  EXPECT_DOUBLE_EQ(corner.x, 50);
  EXPECT_DOUBLE_EQ(corner.y, 30);
  const SvgPoint origin = frame.to_svg({0, 0});
  const SvgPoint right = frame.to_svg({100, 0});
  const SvgPoint up = frame.to_svg({0, 100});
  EXPECT_DOUBLE_EQ(right.x - origin.x, 100 * frame.scale());
  EXPECT_DOUBLE_EQ(right.y, origin.y);
  EXPECT_DOUBLE_EQ(origin.y - up.y, 100 * frame.scale());
  EXPECT_DOUBLE_EQ(up.x, origin.x);
  const SvgPoint far = frame.to_svg({frame.grid().x_max, frame.grid().y_min});
  EXPECT_DOUBLE_EQ(far.x, 50 + frame.width());
  EXPECT_DOUBLE_EQ(far.y, 30 + frame.height());
}

}  // namespace
}  // namespace vimtak::plot
