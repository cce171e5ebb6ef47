#pragma once
// The numbers of a project that no calculation can take, though a project file may hold
// them: a conductivity of 0, an emissivity outside 0 to 1, forced air that does not
// blow, a layer thinner than nothing or thicker than any board. Each refusal names the
// object, the field and its key, the value and the dialog where it is corrected, so
// that the solver's own stop is never the first thing the user reads about it.
#include <string>

class Document;

// The largest length, in millimetres, a layer thickness or an object's size may have:
// ten metres, far beyond any board, and far below the sizes whose sums lose the
// thickness of a copper layer.
inline constexpr double kLargestLength = 1e4;

// Why a layer thickness cannot make a grid (no number, below zero or beyond
// kLargestLength); empty when every one can. Checked before anything placed by the
// layer stack, whose positions follow from these. A wiring of no thickness still makes
// a grid (a board being built has such layers for a moment); it is not calculated.
std::string UnphysicalLayer(const Document& doc);

// Why a layer's wiring thickness, or a material, surface or cooling value of the board
// or of an object, cannot be calculated; empty when every one can.
std::string UnphysicalValue(const Document& doc);
