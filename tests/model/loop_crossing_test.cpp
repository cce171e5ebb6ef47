// One search finds crossing edges for a board cut, where touching counts too, and for
// the regions of an artwork file, where only a true crossing does.
#include "model/loop_crossing.h"

#include <gtest/gtest.h>

TEST(LoopCrossing, TouchingCountsOnlyWhereAsked) {
  struct Case {
    const char* what;
    CoordinateSide x, y;
    bool touching, crossing;
  };
  const Case cases[] = {
      {"a square", {{0, 4, 4, 0}}, {{0, 0, 4, 4}}, false, false},
      {"a square with a repeated corner", {{0, 4, 4, 4, 0}}, {{0, 0, 4, 4, 4}}, false, false},
      {"a figure of eight", {{0, 4, 4, 0}}, {{0, 4, 0, 4}}, true, true},
      {"a corner resting on a far edge", {{0, 4, 4, 2, 0}}, {{0, 0, 4, 0, 4}}, true, false},
      {"an edge turning back along its neighbour", {{20, 40, 30}}, {{20, 20, 20}}, true, false},
      {"two squares across each other", {{0, 4, 4, 0}, {2, 6, 6, 2}}, {{0, 0, 4, 4}, {2, 2, 6, 6}}, true, true},
      {"two squares side by side, sharing an edge",
       {{0, 4, 4, 0}, {4, 8, 8, 4}},
       {{0, 0, 4, 4}, {0, 0, 4, 4}},
       true,
       false},
  };
  for (const Case& c : cases) {
    for (const bool touching : {true, false}) {
      LoopCrossingSearch search;
      search.touching = touching;
      EXPECT_EQ(LoopsCross(c.x, c.y, search), touching ? c.touching : c.crossing)
          << c.what << ", touching " << touching;
      EXPECT_TRUE(search.complete) << c.what;
    }
    if (c.x.size() == 1) {
      EXPECT_EQ(LoopCrossesItself(c.x[0], c.y[0]), c.touching) << c.what;
    }
  }
}

TEST(LoopCrossing, SaysWhereAndStopsAtItsLimit) {
  LoopCrossingSearch search;
  const CoordinateSide x{{0, 4, 4, 0}}, y{{0, 4, 0, 4}};
  ASSERT_TRUE(LoopsCross(x, y, search));
  // The left end of one of the two crossing edges.
  EXPECT_EQ(search.whereX, 0);
  EXPECT_TRUE(search.whereY == 0 || search.whereY == 4);
  const std::size_t needed = search.work;
  search = LoopCrossingSearch();
  search.workLimit = needed - 1;
  EXPECT_FALSE(LoopsCross(x, y, search));
  EXPECT_FALSE(search.complete);
}
