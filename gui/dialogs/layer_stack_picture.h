#pragma once
// The stack-up picture of the board dialog: coloured bars of the layers (yellow
// wiring, green insulation, grey parts rows of the first and the last layer) with
// their labels, and one field rectangle per wiring and insulation band, top to
// bottom, right of the widest label, for the dialog's per-band fields.
#include <vector>

#include "forms/board_layout.h"

class wxDC;

// Draws the picture of `layers` layers into `area` and, with `bands`, appends the
// 2n - 1 band field rectangles (all with the same left and right edge).
void DrawLayerStackPicture(wxDC& dc, const PixelRect& area, int layers, double dpi, std::vector<PixelRect>* bands);
