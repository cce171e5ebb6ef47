// Cell rectangles of the face regions: what is left of a footprint after the cells of
// a cut-out, a sink or the board's edge are taken away.
#include <gtest/gtest.h>

#include "run/cell_rect_list.h"

namespace {

long long CellsOf(const FaceRectList& list) {
  long long cells = 0;
  for (const FaceRect& r : list) cells += r.Cells();
  return cells;
}

bool Inside(const FaceRect& r, const FaceRect& outer) {
  return r.left >= outer.left && r.right <= outer.right && r.bottom >= outer.bottom && r.top <= outer.top;
}

TEST(CellRectList, SubtractingKeepsOnlyCellsOfTheFootprint) {
  // {left, top, right, bottom}
  const FaceRect part{102, 35, 103, 35};
  const struct {
    const char* what;
    FaceRect cut;
    long long left;
  } cases[] = {
      {"a cut-out far to the left", {1, 35, 1, 1}, 2}, {"a cut-out below", {90, 20, 110, 1}, 2},
      {"one of the two cells", {103, 40, 110, 30}, 1}, {"both cells", {100, 40, 110, 30}, 0},
      {"an empty rectangle", FaceRect{}, 2},
  };
  for (const auto& c : cases) {
    FaceRectList area{part};
    Subtract(area, c.cut);
    EXPECT_EQ(CellsOf(area), c.left) << c.what;
    for (const FaceRect& r : area) EXPECT_TRUE(!r.Empty() && Inside(r, part)) << c.what;
  }
}

TEST(CellRectList, RectanglesThatDoNotMeetHaveNoOverlap) {
  EXPECT_TRUE(FaceRect{}.Empty());
  EXPECT_TRUE(Intersect({102, 35, 103, 35}, {1, 35, 1, 1}).Empty());
  EXPECT_EQ(Intersect({1, 10, 10, 1}, {5, 20, 20, 5}).Cells(), 36);
  FaceRectList list{{102, 35, 103, 35}, {1, 10, 10, 1}};
  IntersectWith(list, {1, 10, 10, 1});
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Cells(), 100);
}

}  // namespace
