#pragma once
// Images of the HTML report drawn with the toolkit: the board's layer constitution.
#include <string>

#include "app/layer_stack_painter.h"

class Document;

// Width in pixels of the layer constitution image.
constexpr int kConstitutionImageWidth = 400;

// Draws the stack-up of every layer of `doc` with the thickness of each wiring layer
// (in micrometres) and each insulating layer (in millimetres) beside it, 400 pixels
// wide and ConstitutionImageHeight() high, and writes it as a 24-bit BMP file. Below
// two layers the image holds no diagram. False when the file could not be written
// (nothing is left at `path` then).
bool WriteConstitutionImage(const std::string& path, const Document& doc, const LayerStackStyle& style);
