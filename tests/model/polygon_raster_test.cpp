/*
 * Checks how triangles become marked grid cells and how marked cells are gathered into rectangles.
 * A coordinate is first placed between grid lines, a triangle then marks cells in a row-major
 * mask, and the mask is finally covered greedily by rectangles. The small tests call these steps
 * one at a time on tiny grids, while the fixture tests run a triangulated polygon through them.
 */
#include "model/polygon_raster.h"

#include <gtest/gtest.h>

#include <numeric>

#include "model/polygon_triangulation.h"
#include "tests/support/recording_host.h"

namespace {

const std::vector<double> kLines012{0, 1, 2};

// The marked cells as (column, row) pairs, for a grid of `columns` columns.
std::vector<std::pair<int, int>> MarkedCells(const std::vector<int>& mask, int columns) {
  // Cell k lies in column k % columns and row k / columns; with 3 columns, k = 5 is (2, 1).
  std::vector<std::pair<int, int>> cells;
  for (std::size_t k = 0; k < mask.size(); ++k)
    if (mask[k]) cells.emplace_back(static_cast<int>(k) % columns, static_cast<int>(k) / columns);
  return cells;
}

using Cells = std::vector<std::pair<int, int>>;

// A value on a line belongs to the interval above it. Below the first line the result is -1, and
// from the last line on it is that line's index, 4 here, although the cells end at 3. Callers have
// to handle both ends.
TEST(FindGridInterval, BisectsAndClampsAtTheEnds) {
  const std::vector<double> lines{0, 1, 2.5, 4, 10};
  const struct {
    double v;
    int expected;
  } cases[] = {{-0.1, -1}, {0, 0}, {0.99, 0}, {1, 1}, {2.5, 2}, {9.99, 3}, {10, 4}, {11, 4}};
  for (const auto& c : cases) EXPECT_EQ(FindGridInterval(lines, c.v), c.expected) << c.v;
  EXPECT_EQ(FindGridInterval({5}, 5), 0);
  EXPECT_EQ(FindGridInterval({5}, 4), -1);
}

TEST(FillTriangleCells, UpperBoundOnAGridLineLeavesTheCellAbove) {
  std::vector<int> mask(4, 0);
  FillTriangleCells(mask, kLines012, kLines012, {0, 0}, {2, 0}, {1, 1}, 1, false);
  EXPECT_EQ(MarkedCells(mask, 2), (Cells{{0, 0}, {1, 0}}));
}

TEST(FillTriangleCells, LowerBoundJustBelowALineCountsOnlyInTheSecondHalf) {
  std::vector<int> mask(4, 0);
  FillTriangleCells(mask, kLines012, kLines012, {0, 2}, {2, 2}, {1, 1 - 5e-7}, -1, false);
  // Column 0 is the first half: the bound is raised past line 1, so row 0 stays free.
  EXPECT_EQ(MarkedCells(mask, 2), (Cells{{1, 0}, {0, 1}, {1, 1}}));
}

TEST(FillTriangleCells, MiddlePointAtEitherEndFillsOneHalf) {
  std::vector<int> mask(4, 0);
  // The middle point shares its primary coordinate with an end, so one half has no width. The
  // slanted side is at 1 where column 1 begins, which leaves that column row 0 only.
  FillTriangleCells(mask, kLines012, kLines012, {0, 0}, {2, 0}, {0, 2}, 1, false);
  EXPECT_EQ(MarkedCells(mask, 2), (Cells{{0, 0}, {1, 0}, {0, 1}}));
  mask.assign(4, 0);
  FillTriangleCells(mask, kLines012, kLines012, {0, 0}, {2, 0}, {2, 2}, 1, false);
  EXPECT_EQ(MarkedCells(mask, 2), (Cells{{0, 0}, {1, 0}, {1, 1}}));
}

TEST(FillTriangleCells, SwappedAxesMarkTransposedCells) {
  // Primary axis y over lines 0, 1, 2; secondary x over lines 0..3 (three columns).
  std::vector<int> mask(6, 0);
  const std::vector<double> xLines{0, 1, 2, 3};
  // In row 1 the slanted side starts at x = 3 - 1.5 = 1.5, so columns 0 and 1 are marked and
  // column 2 is not.
  FillTriangleCells(mask, kLines012, xLines, {0, 0}, {2, 0}, {0, 3}, 1, true);
  // Rows 0 and 1 along y; x from 0 to the hypotenuse x = 3 - 1.5 y.
  EXPECT_EQ(MarkedCells(mask, 3), (Cells{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}));
}

TEST(CoverMaskWithRects, GreedyColumnsFirst) {
  std::vector<int> full(6, 1);
  EXPECT_EQ(CoverMaskWithRects(full, 3, 2), (std::vector<CellRect>{{0, 0, 3, 2}}));
  EXPECT_EQ(full, std::vector<int>(6, 0)) << "covered cells are cleared";

  // The first rectangle grows down column 0 before it widens, and cell (1,1) then stops it. Going
  // along the row first would give a 2 x 1 rectangle instead.
  std::vector<int> corner{1, 1, 0, 1, 0, 0};  // cells (0,0), (1,0), (0,1)
  EXPECT_EQ(CoverMaskWithRects(corner, 3, 2), (std::vector<CellRect>{{0, 0, 1, 2}, {1, 0, 2, 1}}));
}

struct RasterFixture : ::testing::Test {
  RecordingHost host;
  std::vector<double> lines{0, 1, 2, 3, 4};
  TriangulationList Triangulate(CoordinateSide xs, CoordinateSide ys) {
    TriangulationList list;
    TriangulatePolygonSet(xs, ys, list);
    return list;
  }
};

TEST_F(RasterFixture, SquareWithAHoleCoversTheRing) {
  // The hole is given clockwise inside a counter-clockwise outline, and both end up in a single
  // triangulation. The ring has 16 - 4 = 12 cells.
  auto list = Triangulate({{0, 4, 4, 0}, {1, 1, 3, 3}}, {{0, 0, 4, 4}, {1, 3, 3, 1}});
  ASSERT_EQ(list.size(), 1u);
  std::vector<int> mask;
  RasterisePolygonSet(list[0], lines, lines, mask);
  EXPECT_EQ(std::accumulate(mask.begin(), mask.end(), 0), 12);
  EXPECT_EQ(mask[1 + 1 * 4] + mask[2 + 1 * 4] + mask[1 + 2 * 4] + mask[2 + 2 * 4], 0);
  EXPECT_EQ(CoverMaskWithRects(mask, 4, 4),
            (std::vector<CellRect>{{0, 0, 1, 4}, {1, 0, 4, 1}, {1, 3, 4, 4}, {3, 1, 4, 3}}));
}

TEST_F(RasterFixture, TriangleOutsideTheGridMarksNothing) {
  // One triangle lies past the last lines and the other before the first, so both ends of the
  // interval search are used.
  auto list = Triangulate({{5, 7, 6}, {-3, -1, -2}}, {{5, 5, 7}, {-3, -3, -1}});
  std::vector<int> mask;
  for (const auto& t : list) {
    RasterisePolygonSet(t, lines, lines, mask);
    EXPECT_EQ(std::accumulate(mask.begin(), mask.end(), 0), 0);
  }
  RasterisePolygonSet(list[0], {0}, lines, mask);
  EXPECT_TRUE(mask.empty()) << "a grid of one line has no cells";
}

TEST_F(RasterFixture, DiagonalHalfSquareLeavesCellsBeyondTheDiagonal) {
  // Ten cells are marked although the area is 8: the four cells cut by the diagonal count in full,
  // while a cell such as (2,2) that it touches at a corner stays free.
  auto list = Triangulate({{0, 4, 0}}, {{0, 0, 4}});
  std::vector<int> mask;
  RasterisePolygonSet(list[0], lines, lines, mask);
  // Cells whose lower-left corner lies strictly below the diagonal x + y = 4.
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(mask[i + j * 4], i + j < 4 ? 1 : 0) << i << "," << j;
}

}  // namespace
