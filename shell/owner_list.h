#pragma once
// The rules of the owner-drawn list without its window: what a cell text shows, how
// a row's flags and state colour it, and where its cells lie.
#include <string>
#include <string_view>
#include <vector>

// Flags of a row, held in its item data.
constexpr long kListRowDisabled = 1;  // grey text, no selection colours, no focus frame
constexpr long kListRowTicked = 2;    // a ticked check box in column 1
constexpr long kListRowUnticked = 4;  // an empty check box in column 1

// What a cell text shows: "#<decimal>" a colour swatch (red in the low byte, as the
// library's colour cells store it), a number right-aligned, so that the digits of a
// column line up whatever their sign ("12.5", "-3", "+0.5", ".5"), any other text
// left-aligned.
struct ListCellLook {
  enum Kind { kLeftText, kNumber, kSwatch } kind = kLeftText;
  unsigned char red = 0, green = 0, blue = 0;  // of a swatch
};
ListCellLook ClassifyListCell(std::string_view text);

// How a row is painted.
struct ListRowLook {
  bool selectionColours = false;  // highlight background and text
  bool greyText = false;          // 0xAAAAAA text (a disabled row)
  bool focusFrame = false;        // a dotted black frame (else an invisible solid one)
  int checkBox = 0;               // 1 ticked, -1 empty, 0 none (column 1)
};
ListRowLook ListRowLookOf(long itemData, bool selected, bool focused);

struct ListColumn {
  std::string header;
  int width = 0;
};

// The cells of a row whose rectangle starts at x = left: one per column from the
// first, until a column of no width and no header; each from left + (widths before)
// + 2 to left + (widths before) + width. `first` and `last` give x of both ends.
struct ListCellSpan {
  int column = 0;
  int first = 0;  // first x of the cell (after the 2-pixel inset)
  int end = 0;    // one past its last x
};
std::vector<ListCellSpan> ListCellSpans(const std::vector<ListColumn>& columns, int left);
