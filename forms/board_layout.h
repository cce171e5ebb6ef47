#pragma once
// Where the board dialog draws and places things, in pixels, without a window: the
// rows of the layer-stack picture, the panel it is drawn in, the per-band fields
// placed by the picture's rows, and the shapes of the board sketch.
#include <string>
#include <vector>

struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const PixelRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// The stack picture's panel: across the area's columns, from 20 to min(client height
// - 40, n x 80) pixels down (times the DPI factor).
PixelRect StackPanelRect(int left, int right, int clientHeight, int layers, double dpi);

// One row of the stack picture, top to bottom: the parts rows of the first and the
// last layer, each layer's wiring and the insulation below every layer but the last.
struct StackRow {
  enum Kind { Parts, Wiring, Insulation } kind;
  int layer;  // 0 for L1
  int top, bottom;
};
// With t = height / (3n + 2): the parts row of L1 from t to 2t, wiring h from
// (3h + 2)t to (3h + 3)t, its insulation on to (3h + 5)t, the last parts row from 3nt
// to (3n + 1)t (all below y). None for fewer than one layer.
std::vector<StackRow> LayerStackRows(int y, int height, int layers);

// The fields of band k (2n - 1 bands, wiring and insulation rows top to bottom) placed
// from the band's field rectangle: the thickness field on its left half, or
// `fieldWidth` wide where that is more, its unit after it (never beyond the band), the
// coverage field right of the rectangle and its unit after that.
struct BandControlRects {
  PixelRect thickness, thicknessUnit, coverage, coverageUnit;
};
BandControlRects PlaceBandControls(const PixelRect& band, int fieldWidth = 0);
// The stack picture's width that gives its bands `need` pixels, from a picture of
// `width` whose bands are `band` wide: a band has the picture's right half less the
// labels, so it grows by half of what the picture grows.
int WidthForBandRoom(int width, int band, int need);

// The board sketch in a rectangle: the board, and the X and Y dimension arrows with
// their letters.
struct SketchShapes {
  PixelRect board;
  int xArrowY, xArrowLeft, xArrowRight;  // horizontal arrow
  int yArrowX, yArrowTop, yArrowBottom;  // vertical arrow
  int xTextX, xTextY;                    // centre of "X" (top of its text)
  int yTextX, yTextY;                    // right edge and vertical centre of "Y"
};
SketchShapes BoardSketchShapes(const PixelRect& area);
