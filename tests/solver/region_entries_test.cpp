// Region entries are kept in eight bytes while they fit, and entries one apart along an
// axis as runs; an entry that does not fit turns the whole region to full ints without
// changing any entry already kept.
#include <gtest/gtest.h>

#include <vector>

#include "solver/region_entries.h"

namespace {

TEST(RegionEntries, EveryEntryReadsBackAsItWasAdded) {
  const std::vector<RegionEntry> fitting = {
      {1, 1, 1, 0}, {1048575, 1048575, 1048575, -3}, {0, 7, 12, 3}, {250, 200, 21, -8}, {3, 2, 1, 7}};
  const std::vector<RegionEntry> beyond = {{1048576, 1, 1, 1}, {-1, 2, 3, 0}, {4, 5, 6, 8}, {1, 1, 1, -9}};
  for (const RegionEntry& last : beyond) {
    RegionEntries entries;
    for (const RegionEntry& entry : fitting) entries.push_back(entry);
    EXPECT_EQ(entries.List(), fitting);
    entries.push_back(last);
    std::vector<RegionEntry> all = fitting;
    all.push_back(last);
    EXPECT_EQ(entries.List(), all);
    entries.push_back({9, 9, 9, 1});
    EXPECT_EQ(entries.List().back(), (RegionEntry{9, 9, 9, 1}));
    EXPECT_EQ(entries.size(), all.size() + 1);
  }
}

TEST(RegionEntries, AFittingEntryTakesEightBytes) {
  RegionEntries entries;
  entries.reserve(1000);
  for (int i = 1; i <= 1000; ++i) entries.push_back({i, 2 * i, 3, i % 2 ? 1 : -1});
  EXPECT_EQ(entries.Bytes(), 1000 * 8u);
  entries.Release();
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(entries.Bytes(), 0u);
}

// Entries one cell apart along i, j or k with the same D are kept as runs and read back in
// the order they were added, wherever a run breaks: a step of two, a change of D or of
// axis, a step back, a second axis, an entry that no longer fits.
TEST(RegionEntries, EntriesOneApartAreKeptAsRunsAndReadBackInOrder) {
  std::vector<RegionEntry> added;
  for (int k = 1; k <= 3; ++k)
    for (int j = 1; j <= 4; ++j)
      for (int i = 5; i <= 104; ++i) added.push_back({i, j, k, 0});  // the cells of a part, line by line
  for (int j = 1; j <= 50; ++j) added.push_back({7, j, 2, -1});      // x faces along j
  for (int k = 1; k <= 50; ++k) added.push_back({7, 9, k, 3});       // z faces along k
  const std::vector<RegionEntry> breaks = {{7, 9, 51, -3},  {7, 9, 52, -3},  {7, 9, 54, -3},  {7, 9, 53, -3},
                                           {8, 10, 53, -3}, {9, 10, 53, -3}, {9, 11, 53, -3}, {9, 12, 53, -3}};
  added.insert(added.end(), breaks.begin(), breaks.end());
  RegionEntries entries;
  for (const RegionEntry& entry : added) entries.push_back(entry);
  EXPECT_EQ(entries.size(), added.size());
  EXPECT_EQ(entries.List(), added);
  // 12 lines of cells, one run each of x and z faces, and the breaks as 5 runs or singles.
  entries.shrink_to_fit();
  EXPECT_LE(entries.Bytes(), (12 + 2 + 5) * 16u);

  entries.push_back({1 << 20, 1, 1, 0});
  added.push_back({1 << 20, 1, 1, 0});
  entries.push_back({(1 << 20) + 1, 1, 1, 0});
  added.push_back({(1 << 20) + 1, 1, 1, 0});
  EXPECT_EQ(entries.List(), added);
  EXPECT_EQ(entries.size(), added.size());
}

}  // namespace
