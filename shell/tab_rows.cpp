/*
 * Wraps tabs in two passes: the first picks the tab that starts each row, the second turns widths
 * into rectangles. The row count and the hit test work on those rectangles.
 */
#include "shell/tab_rows.h"

#include <algorithm>

std::vector<TabPlace> PlaceTabRows(const std::vector<int>& tabWidths, int stripWidth, int rowHeight) {
  // First the rows: the index of each row's first tab.
  std::vector<std::size_t> rowStarts;
  int used = 0;
  for (std::size_t i = 0; i < tabWidths.size(); ++i) {
    // Without used > 0, a first tab wider than the strip would start its row twice. Widths 60, 50,
    // 40 on a strip of 100 start rows at tabs 0 and 1.
    if (rowStarts.empty() || (used > 0 && used + tabWidths[i] > stripWidth)) {
      rowStarts.push_back(i);
      used = 0;
    }
    used += tabWidths[i];
  }
  std::vector<TabPlace> places(tabWidths.size());
  const bool spread = rowStarts.size() > 1;
  for (std::size_t row = 0; row < rowStarts.size(); ++row) {
    const std::size_t first = rowStarts[row];
    const std::size_t end = row + 1 < rowStarts.size() ? rowStarts[row + 1] : tabWidths.size();
    int total = 0;
    for (std::size_t i = first; i < end; ++i) total += tabWidths[i];
    // Edges come from the running sum, so rounding does not pile up: 50 and 40 on a strip of 100
    // end at 55 and 100.
    int x = 0, sum = 0;
    for (std::size_t i = first; i < end; ++i) {
      sum += tabWidths[i];
      // The right edge in proportion, so that the row ends exactly at the strip's edge.
      const int right =
          spread && total > 0 ? static_cast<int>(static_cast<long long>(stripWidth) * sum / total) : x + tabWidths[i];
      places[i] = {x, static_cast<int>(row) * rowHeight, std::max(right - x, 0), rowHeight};
      x = right;
    }
  }
  return places;
}

// Expects the rowHeight the places were made with.
int TabRowCount(const std::vector<TabPlace>& places, int rowHeight) {
  int bottom = 0;
  for (const TabPlace& place : places) bottom = std::max(bottom, place.y + place.height);
  return rowHeight > 0 ? bottom / rowHeight : 0;
}

int TabAt(const std::vector<TabPlace>& places, int x, int y) {
  for (std::size_t i = 0; i < places.size(); ++i)
    if (places[i].Contains(x, y)) return static_cast<int>(i);
  return -1;
}
