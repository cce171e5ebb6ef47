/*
 * Decides how list cells and rows look from plain values alone, without drawing. Cell text gives a
 * swatch, number or left-aligned look, flags and state give a row's look, and column widths give
 * each cell's horizontal span. The three functions share no state and need no order of calls.
 */
#include "shell/owner_list.h"

#include <cstdint>

ListCellLook ClassifyListCell(std::string_view text) {
  ListCellLook look;
  if (!text.empty() && text[0] == '#') {
    look.kind = ListCellLook::kSwatch;
    // The digits after "#" (none: black); a longer number keeps its low 24 bits.
    std::uint64_t value = 0;
    // At most 18 digits are read, so the value stays below 10^18 and cannot overflow 64 bits.
    for (std::size_t i = 1; i < text.size() && text[i] >= '0' && text[i] <= '9' && i < 19; ++i) {
      value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    // "#65280" is 0xFF00: red 0, green 255, blue 0.
    look.red = value & 0xFF;
    look.green = (value >> 8) & 0xFF;
    look.blue = (value >> 16) & 0xFF;
    return look;
  }
  const auto digit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  // A sign, then a digit or a point and a digit.
  std::size_t first = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (first < text.size() && text[first] == '.') ++first;
  // Only the start is tested, so "12 mm" counts as a number too.
  if (digit(first)) look.kind = ListCellLook::kNumber;
  return look;
}

ListRowLook ListRowLookOf(long itemData, bool selected, bool focused) {
  ListRowLook look;
  const bool disabled = (itemData & kListRowDisabled) != 0;
  look.selectionColours = selected && !disabled;
  look.greyText = disabled;
  look.focusFrame = focused && !disabled;
  // Ticked wins when both flags are set.
  if (itemData & kListRowTicked) look.checkBox = 1;
  else if (itemData & kListRowUnticked) look.checkBox = -1;
  return look;
}

std::vector<ListCellSpan> ListCellSpans(const std::vector<ListColumn>& columns, int left) {
  std::vector<ListCellSpan> spans;
  int x = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const ListColumn& column = columns[i];
    if (column.width <= 0 && column.header.empty()) break;
    // With left 10 and widths 50 and 30 the spans are 12 to 60 and 62 to 90.
    spans.push_back({static_cast<int>(i), left + x + 2, left + x + column.width});
    x += column.width;
  }
  return spans;
}
