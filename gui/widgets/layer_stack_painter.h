#pragma once
// The two painters of the board's stack-up diagram, drawing into any device context:
// DrawLayerStack, the layers as coloured bars with labels (the floating layer list,
// the board size dialog, the HTML report), and DrawLayerStackParts, the variant of
// the docked layer panel. The bands come from shell/layer_controls.h.
#include <wx/bitmap.h>
#include <wx/dc.h>

#include <vector>

#include "shell/app_state.h"

class Document;

// What the painters draw with besides the board.
struct LayerStackStyle {
  double dpiFactor = 1.0;
  FontFaces faces;
  int uiLanguage = 1;  // 0 Japanese, 1 English (the thickness label)
  // The display icons of a layer side: the ticked and the empty check box, scaled.
  wxBitmap shownIcon, hiddenIcon;

  // A style with the program's icons loaded at the display factor.
  static LayerStackStyle Make(double dpiFactor, const FontFaces& faces, int uiLanguage);
  int IconWidth() const { return shownIcon.IsOk() ? shownIcon.GetWidth() : 0; }
};

// The diagram of n layers of `doc` in (x, y, width, height); nothing below two layers.
// With `rects`, one rectangle per wiring and insulating layer label is appended (from
// the right end of the widest label to the right edge, at the label's height), where
// the board dialog puts its thickness fields. `highlight` with `icons` marks the
// label of side `markedSide` of layer `markedLayer`; `icons` adds the display icons
// left of the centre line; `arrow` the thickness arrow at the left.
void DrawLayerStack(wxDC& dc, const Document& doc, const LayerStackStyle& style, int x, int y, int width, int height,
                    int n, std::vector<wxRect>* rects, bool highlight, bool icons, bool arrow, int markedLayer,
                    int markedSide);

// How far right of the diagram's centre line its labels reach, their margin included:
// the left edge of the label rectangles is the centre line plus this.
int LayerStackLabelsWidth(wxDC& dc, const LayerStackStyle& style, int n);

// The docked panel's diagram below `top`, the full `width` wide: rows of the active
// sides in the selection colour, the marked row (under the mouse) lighter.
void DrawLayerStackParts(wxDC& dc, const Document& doc, const LayerStackStyle& style, int top, int width, int height,
                         int n, int markedLayer, int markedSide);
