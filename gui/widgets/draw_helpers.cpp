/*
 * Paints checkerboard lines and frames out of filled rectangles, and works out a window's scale
 * from its DPI. The frame is four calls of the line function, and both leave the pen and brush of
 * the DC changed.
 */
#include "gui/widgets/draw_helpers.h"

#include <algorithm>

double DpiFactorOf(const wxWindow* window) { return window->GetDPI().x > 0 ? window->GetDPI().x / 96.0 : 1.0; }

void DrawDottedLine(wxDC& dc, int x0, int y0, int x1, int y1) {
  const bool vertical = x0 == x1 && y0 != y1;
  const int from = vertical ? std::min(y0, y1) : std::min(x0, x1);
  const int to = vertical ? std::max(y0, y1) : std::max(x0, x1);
  // Without a pen, DrawRectangle fills exactly the given size; from 3 to 7 gives 5 pixels, both
  // ends included.
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  if (vertical) dc.DrawRectangle(x0, from, 1, to - from + 1);
  else dc.DrawRectangle(from, y0, to - from + 1, 1);
  dc.SetBrush(*wxBLACK_BRUSH);
  for (int k = from; k <= to; ++k) {
    const int x = vertical ? x0 : k;
    const int y = vertical ? k : y0;
    // The colour depends on position alone, so lines that share a corner agree on it.
    if (((x + y) & 1) == 0) dc.DrawRectangle(x, y, 1, 1);
  }
}

void DrawDottedFrame(wxDC& dc, const wxRect& rect) {
  const int left = rect.GetLeft(), right = rect.GetRight(), top = rect.GetTop(), bottom = rect.GetBottom();
  DrawDottedLine(dc, left, top, right, top);
  DrawDottedLine(dc, left, bottom, right, bottom);
  DrawDottedLine(dc, left, top, left, bottom);
  DrawDottedLine(dc, right, top, right, bottom);
}
