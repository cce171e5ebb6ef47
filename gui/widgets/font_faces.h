#pragma once
// The program names its fonts by the faces of the system it was designed on. This
// maps each to a face installed here, Japanese faces to a Japanese face and Latin
// ones to a metric-compatible Latin face, with fallbacks when those are missing.
#include <wx/font.h>

class wxDC;

#include <string>

// The installed face to use for `face` (UTF-8); empty lets the toolkit choose.
std::string InstalledFace(const std::string& face);

// A font of `tenthsOfPoint` tenths of a point in (the installed stand-in of) `face`.
wxFont MakePointFont(const std::string& face, int tenthsOfPoint);

// From now on `dc` draws text without smoothing, one-bit as the view's glyph bitmaps
// are: a glyph cut out of smoothed text at half luminance loses its thin strokes.
void DrawTextUnsmoothed(wxDC& dc);
