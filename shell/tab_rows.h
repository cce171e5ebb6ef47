#pragma once
// Where the tabs of a tab strip that wraps onto more rows go, without a window: the
// property window's tabs are wider together than its column, and every tab stays in
// sight on a row of its own rather than behind scroll arrows.
#include <vector>

struct TabPlace {
  int x = 0, y = 0, width = 0, height = 0;
  bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// Tabs of the given widths, in order, on rows of `stripWidth` and `rowHeight`: a tab
// that does not fit after the ones before it on a row begins the next row (a tab wider
// than the strip has a row to itself). Spread over more rows, the tabs of every row
// share its whole width, in proportion to their own widths, as a multi-row tab
// control draws them; on one row they keep their widths.
std::vector<TabPlace> PlaceTabRows(const std::vector<int>& tabWidths, int stripWidth, int rowHeight);

// The rows the places take (0 without tabs).
int TabRowCount(const std::vector<TabPlace>& places, int rowHeight);

// The tab at a point, or -1.
int TabAt(const std::vector<TabPlace>& places, int x, int y);
