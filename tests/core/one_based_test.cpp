// The 1-based arrays of the record: their bounds are checked in a build with assertions
// (CI's sanitizer build), so that an index 0 or one past the end stops the test run.
#include <gtest/gtest.h>

#include "core/calcstate.h"

namespace vimtak {
namespace {

TEST(OneBased, IndexesFromOneToItsCapacity) {
  OneBased<int, 3> items;
  items[1] = 10;
  items[3] = 30;
  const OneBased<int, 3>& view = items;
  EXPECT_EQ(view[1], 10);
  EXPECT_EQ(view[2], 0);
  EXPECT_EQ(view[3], 30);
  EXPECT_EQ((OneBased<int, 3>::capacity()), 3);
}

#ifdef NDEBUG
TEST(OneBasedBounds, CheckedWhenAssertionsAreOn) {
  // The sanitizer build promises assertions; it must not get here.
  if (VIMTAK_EXPECT_ASSERTIONS) FAIL() << "this build was to have assertions on";
  GTEST_SKIP() << "assertions are off in this build";
}
#else
TEST(OneBasedBoundsDeathTest, IndexZeroAndOnePastTheEndStop) {
  PointArray points;
  const PointArray& view = points;
  EXPECT_DEATH(points[0] = 1, "i >= 1");
  EXPECT_DEATH(static_cast<void>(view[kPointRoom + 1]), "i <= N");
  EXPECT_DEATH(static_cast<void>(view[-1]), "i >= 1");
}
#endif

}  // namespace
}  // namespace vimtak
