#pragma once
// A loop drawn across itself (a bow-tie, a figure of eight) encloses the lobes between
// its crossings, which is what the view fills: the lobes as loops of their own, and
// whether a loop encloses any area at all.
#include "model/polygon_set.h"

// Where the loop first crosses itself, edges that cross strictly (a loop pinched at one
// point does not cross); false when it does not.
bool LoopCrossingPoint(const CoordinateArray& x, const CoordinateArray& y, double& px, double& py);

// The loop cut at its crossings into loops that do not cross themselves, each as it
// runs along the loop (so a bow-tie's two lobes turn opposite ways). A loop that does
// not cross itself comes back whole. Every lobe has three points or more.
PolygonSet LoopLobes(const CoordinateArray& x, const CoordinateArray& y);

// Whether the loop encloses area: three of its points do not lie on one line. Unlike
// its signed area, a bow-tie of lobes that cancel encloses area.
bool LoopEnclosesArea(const CoordinateArray& x, const CoordinateArray& y);
