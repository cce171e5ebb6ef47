// Tabs that wrap onto more rows: which row each tab takes, the rows spread over the
// whole width, and the tab a click lands on.
#include "shell/tab_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The row of each tab.
std::vector<int> Rows(const std::vector<TabPlace>& places, int rowHeight) {
  std::vector<int> rows;
  for (const TabPlace& place : places) rows.push_back(place.y / rowHeight);
  return rows;
}

}  // namespace

TEST(TabRows, TabsWrapWhereTheRowIsFull) {
  struct Case {
    const char* what;
    std::vector<int> widths;
    int stripWidth;
    std::vector<int> rows;
  };
  const Case cases[] = {
      {"all fit", {50, 60, 40}, 150, {0, 0, 0}},
      {"the property window's five", {70, 70, 70, 100, 70}, 280, {0, 0, 0, 1, 1}},
      {"one tab a row", {90, 90, 90}, 100, {0, 1, 2}},
      {"a tab wider than the strip", {30, 200, 30}, 100, {0, 1, 2}},
      {"no tabs", {}, 100, {}},
  };
  for (const Case& c : cases) {
    const std::vector<TabPlace> places = PlaceTabRows(c.widths, c.stripWidth, 20);
    EXPECT_EQ(Rows(places, 20), c.rows) << c.what;
    EXPECT_EQ(TabRowCount(places, 20), c.rows.empty() ? 0 : c.rows.back() + 1) << c.what;
  }
}

TEST(TabRows, RowsOfAWrappedStripFillItsWidthAndOneRowKeepsItsTabs) {
  const std::vector<TabPlace> wrapped = PlaceTabRows({70, 70, 70, 100, 70}, 280, 20);
  // Each row runs from the left edge to the right edge without gaps, the wider tab
  // keeping the larger share.
  for (const auto& [first, last] : {std::pair{0, 2}, std::pair{3, 4}}) {
    EXPECT_EQ(wrapped[first].x, 0);
    for (int i = first; i < last; ++i) EXPECT_EQ(wrapped[i].x + wrapped[i].width, wrapped[i + 1].x) << i;
    EXPECT_EQ(wrapped[last].x + wrapped[last].width, 280) << last;
  }
  EXPECT_GT(wrapped[3].width, wrapped[4].width);
  EXPECT_EQ(wrapped[4].y, 20);
  EXPECT_EQ(wrapped[4].height, 20);

  const std::vector<TabPlace> single = PlaceTabRows({50, 60}, 300, 20);
  EXPECT_EQ(single[1].x, 50);
  EXPECT_EQ(single[1].width, 60);
}

TEST(TabRows, AClickFindsTheTabUnderIt) {
  const std::vector<TabPlace> places = PlaceTabRows({70, 70, 70, 100, 70}, 280, 20);
  EXPECT_EQ(TabAt(places, 0, 0), 0);
  EXPECT_EQ(TabAt(places, 279, 19), 2);
  EXPECT_EQ(TabAt(places, 279, 25), 4);
  EXPECT_EQ(TabAt(places, 10, 40), -1);  // below the rows
}
