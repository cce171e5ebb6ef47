/*
 * Results depend on the arguments alone, and divisions and casts drop fractions. Rows of the stack
 * picture start and end on multiples of one unit, so neighbours share an edge. The sketch's fixed
 * margins take 60 pixels each way, so its area must be larger.
 */
#include "forms/board_layout.h"

#include <algorithm>

PixelRect StackPanelRect(int left, int right, int clientHeight, int layers, double dpi) {
  const int top = static_cast<int>(20 * dpi);
  const int bottom = std::min(clientHeight - static_cast<int>(40 * dpi), static_cast<int>(layers * 80 * dpi));
  // With no layers the bottom would be 0, above the top; this makes the panel empty, not inverted.
  return {left, top, right, std::max(bottom, top)};
}

std::vector<StackRow> LayerStackRows(int y, int height, int layers) {
  std::vector<StackRow> rows;
  if (layers < 1) return rows;
  // Rounding down leaves spare pixels at the bottom. Two layers in 80 pixels give t = 10: parts
  // 10-20, wiring 20-30, insulation 30-50, wiring 50-60, parts 60-70.
  const int t = height / (3 * layers + 2);
  rows.push_back({StackRow::Parts, 0, y + t, y + 2 * t});
  for (int h = 0; h < layers; ++h) {
    rows.push_back({StackRow::Wiring, h, y + (3 * h + 2) * t, y + (3 * h + 3) * t});
    if (h + 1 < layers) rows.push_back({StackRow::Insulation, h, y + (3 * h + 3) * t, y + (3 * h + 5) * t});
  }
  if (layers > 1) rows.push_back({StackRow::Parts, layers - 1, y + 3 * layers * t, y + (3 * layers + 1) * t});
  return rows;
}

BandControlRects PlaceBandControls(const PixelRect& band, int fieldWidth) {
  const int h = band.Width() / 2;
  const int w = std::max(h, fieldWidth);
  const int top = band.top, bottom = band.bottom;
  BandControlRects r;
  r.thickness = {band.left, top, band.left + w, bottom};
  const int unitLeft = band.left + w + 5;
  // A field reaching past the band leaves its unit no width: band 0-100 with fieldWidth 120 puts
  // both edges at 125.
  r.thicknessUnit = {unitLeft, top, std::max(unitLeft, std::min(unitLeft + h - 10, band.right)), bottom};
  r.coverage = {band.right, top, band.right + h, bottom};
  r.coverageUnit = {band.right + h, top, band.right + h + std::max(h - 10, 0), bottom};
  return r;
}

// A width of 300 with bands of 90 that need 100 becomes 321.
int WidthForBandRoom(int width, int band, int need) { return band >= need ? width : width + 2 * (need - band) + 1; }

SketchShapes BoardSketchShapes(const PixelRect& a) {
  SketchShapes s;
  s.board = {a.left + 50, a.top + 10, a.right - 10, a.bottom - 50};
  s.xArrowY = a.bottom - 40;
  s.xArrowLeft = a.left + 50;
  s.xArrowRight = a.right - 10;
  s.yArrowX = a.left + 40;
  s.yArrowTop = a.top + 10;
  s.yArrowBottom = a.bottom - 50;
  s.xTextX = (s.xArrowLeft + s.xArrowRight) / 2;
  s.xTextY = a.bottom - 30;
  s.yTextX = s.yArrowX - 5;
  s.yTextY = (s.yArrowTop + s.yArrowBottom) / 2;
  return s;
}
