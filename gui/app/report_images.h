#pragma once
// Images drawn or copied with the toolkit: the board's layer constitution for the HTML
// report, and the screen area of a window.
#include <string>

#include "gui/widgets/layer_stack_painter.h"

class Document;
class wxWindow;

// Width in pixels of the layer constitution image.
constexpr int kConstitutionImageWidth = 400;

// The thickness written beside label `i` of the constitution image, in the dialogs'
// format for lengths: even labels are wiring layers in micrometres ("35 μm"), odd ones
// the insulating layer under the wiring before them in millimetres ("0.486667 mm").
std::string ConstitutionThicknessLabel(const Document& doc, int i);

// Draws the stack-up of every layer of `doc` with the thickness of each wiring layer
// (in micrometres) and each insulating layer (in millimetres) beside it, 400 pixels
// wide and ConstitutionImageHeight() high, and writes it as a 24-bit BMP file. Below
// two layers the image holds no diagram. False when the file could not be written
// (nothing is left at `path` then).
bool WriteConstitutionImage(const std::string& path, const Document& doc, const LayerStackStyle& style,
                            std::string* why = nullptr);

// Writes what the screen shows where `window` lies (the window itself where nothing
// covers it) as a 24-bit BMP file of the window's size. The part of the window that
// lies on no monitor is black. Needs a display whose contents can be read (X11). False
// when the window has no size or the file could not be written.
bool SaveWindowScreenshotBmp(const std::string& path, const wxWindow& window);
