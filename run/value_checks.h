#pragma once
// The sizes a project file may hold that the value table (model/value_table.h) lets
// through but no grid can take: a layer thinner than nothing or thicker than any
// board, a component or heat sink larger than any board, an enclosure wall of no
// thickness. Each refusal names the object, the field and its key, the value and the
// dialog where it is corrected. The table speaks first; these are only its gaps.
#include <string>

#include "model/value_table.h"

class Document;

// The largest length, in millimetres, a layer thickness or an object's size may have:
// the value table's, which the dialogs refuse beyond.
inline constexpr double kLargestLength = kLargestSize;

// Why a layer thickness cannot make a grid (no number, below zero or beyond
// kLargestLength); empty when every one can. Checked before anything placed by the
// layer stack, whose positions follow from these. A wiring of no thickness still makes
// a grid (a board being built has such layers for a moment); it is not calculated.
std::string UnphysicalLayer(const Document& doc);

// Why the size of a component or heat sink (beyond kLargestLength) or the wall of the
// enclosure in use (not above zero, or beyond kLargestLength) cannot be calculated;
// empty when every one can.
std::string UnphysicalValue(const Document& doc);
