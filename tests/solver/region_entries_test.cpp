// Region entries are kept in eight bytes while they fit; an entry that does not fit turns
// the whole region to full ints without changing any entry already kept.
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
    EXPECT_EQ(entries[all.size()], (RegionEntry{9, 9, 9, 1}));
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

}  // namespace
