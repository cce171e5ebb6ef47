#pragma once
// Small drawing helpers shared by the controls that paint themselves.
#include <wx/dc.h>
#include <wx/window.h>

// The display factor of a window: its horizontal dots per inch over 96.
double DpiFactorOf(const wxWindow* window);

// A one-pixel line of alternating black and white pixels (a checkerboard anchored at
// the device origin), horizontal or vertical, both ends included.
void DrawDottedLine(wxDC& dc, int x0, int y0, int x1, int y1);
// Such lines around a rectangle (its outermost pixels).
void DrawDottedFrame(wxDC& dc, const wxRect& rect);
