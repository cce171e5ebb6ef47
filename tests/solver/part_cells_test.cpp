// Regions made of a part's cells or of the faces between two parts, taken from the list
// of each part's cells, hold the entries a sweep of the whole grid gives, in its order;
// a region name finds the first region of that name.
#include "solver/part_cells.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "solver/context.h"
#include "solver/regions.h"

namespace {

// A grid of im x jm x km cells whose parts are drawn from 0..parts-1 (the frame stays 0).
Grid RandomGrid(int im, int jm, int km, int parts, unsigned seed) {
  Grid grid;
  grid.im = im, grid.jm = jm, grid.km = km;
  grid.MPA.assign(grid.At(0, 0, km + 2), 0);
  std::mt19937 random(seed);
  for (int k = 1; k <= km; ++k)
    for (int j = 1; j <= jm; ++j)
      for (int i = 1; i <= im; ++i) grid.MPA[grid.At(i, j, k)] = static_cast<int>(random() % parts);
  return grid;
}

// The faces between p1 and p2 by sweeping every face of the grid.
std::vector<RegionEntry> SweptFaces(const Grid& grid, int p1, int p2) {
  std::vector<RegionEntry> entries;
  auto test = [&](int low, int high, int i, int j, int k, int axis) {
    if (low == p1 && high == p2) entries.push_back({i, j, k, -axis});
    else if (low == p2 && high == p1) entries.push_back({i, j, k, axis});
  };
  for (int k = 1; k <= grid.km; ++k)
    for (int j = 1; j <= grid.jm; ++j)
      for (int i = 1; i <= grid.im + 1; ++i)
        test(grid.MPA[grid.At(i - 1, j, k)], grid.MPA[grid.At(i, j, k)], i, j, k, 1);
  for (int k = 1; k <= grid.km; ++k)
    for (int i = 1; i <= grid.im; ++i)
      for (int j = 1; j <= grid.jm + 1; ++j)
        test(grid.MPA[grid.At(i, j - 1, k)], grid.MPA[grid.At(i, j, k)], i, j, k, 2);
  for (int j = 1; j <= grid.jm; ++j)
    for (int i = 1; i <= grid.im; ++i)
      for (int k = 1; k <= grid.km + 1; ++k)
        test(grid.MPA[grid.At(i, j, k - 1)], grid.MPA[grid.At(i, j, k)], i, j, k, 3);
  return entries;
}

std::vector<RegionEntry> SweptCells(const Grid& grid, int part) {
  std::vector<RegionEntry> entries;
  for (int k = 1; k <= grid.km; ++k)
    for (int j = 1; j <= grid.jm; ++j)
      for (int i = 1; i <= grid.im; ++i)
        if (grid.MPA[grid.At(i, j, k)] == part) entries.push_back({i, j, k, 0});
  return entries;
}

TEST(PartCells, RegionsFromThePartListsEqualTheSweepsOfTheGrid) {
  // Parts of many cells and of few, the frame (0) on either side, a part with itself,
  // parts the grid does not hold.
  for (unsigned seed = 1; seed <= 4; ++seed) {
    const Grid grid = RandomGrid(5 + seed, 4, 3 + seed % 2, 4, seed);
    PartCellIndex index;
    for (int p1 = -1; p1 <= 4; ++p1) {
      RegionEntries cells;
      index.AddCells(grid, p1, cells);
      EXPECT_EQ(cells.List(), SweptCells(grid, p1)) << "part " << p1;
      for (int p2 = -1; p2 <= 4; ++p2) {
        RegionEntries faces;
        index.AddFaces(grid, p1, p2, faces);
        EXPECT_EQ(faces.List(), SweptFaces(grid, p1, p2)) << "seed " << seed << ", parts " << p1 << " " << p2;
      }
    }
  }
}

TEST(PartCells, APartArrayChangedAfterClearIsListedAgain) {
  Grid grid = RandomGrid(3, 3, 2, 2, 7);
  PartCellIndex index;
  RegionEntries before;
  index.AddCells(grid, 5, before);
  EXPECT_TRUE(before.empty());
  grid.MPA[grid.At(2, 2, 1)] = 5;
  index.Clear();
  RegionEntries after;
  index.AddCells(grid, 5, after);
  EXPECT_EQ(after.List(), (std::vector<RegionEntry>{{2, 2, 1, 0}}));
}

TEST(PartCells, ANameFindsTheFirstRegionOfThatName) {
  SolverContext ctx;
  INIT_DEFAULT_REGIONS(ctx);
  for (const char* name : {"a", "b", "a", "@UNDEFINEDENTB"}) AddRegion(ctx, Region{name, kAreaRegion, {}});
  EXPECT_EQ(FIND_REGION(ctx, "a"), 5);
  EXPECT_EQ(FIND_REGION(ctx, "b"), 6);
  EXPECT_EQ(FIND_REGION(ctx, "@UNDEFINEDENTB"), 1);
  EXPECT_EQ(FIND_REGION(ctx, "a   "), 5);  // compared without trailing blanks
  EXPECT_EQ(FIND_REGION(ctx, "c"), 0);
  EXPECT_EQ(FIND_REGION(ctx, std::string(300, 'x')), 0);
  AddRegion(ctx, Region{std::string(256, 'x'), kAreaRegion, {}});
  EXPECT_EQ(FIND_REGION(ctx, std::string(300, 'x')), 9);  // over its first 256 characters
}

}  // namespace
