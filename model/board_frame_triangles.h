#pragma once
// The triangles of the area between a frame rectangle and one board outline inside
// it: what a board outline object draws and marks as not board.
//
// Ear clipping the frame with the outline as its hole visits the whole outline for
// every ear, and an outline of hundreds of thousands of points (an IDF board drawn in
// fine arcs) took half a minute. Here each corner of the frame is joined by a fan of
// triangles to the edges of the outline's convex hull that face it, and only the
// pockets between the hull and the outline, polygons of their own, are left to the
// ear clipping: a convex outline takes time in proportion to its size.
#include <vector>

class CDivideTria;

// Appends to `tria` the triangles of the frame less the loop. `corners` are the nodes
// of the frame's corners, counter-clockwise from its minimum x and y; `loop` are the
// nodes of a counter-clockwise loop strictly inside the frame. False, with nothing
// added, when the loop's hull does not visit its points in the loop's order (a loop
// that crosses itself) or the loop encloses no area.
bool TriangulateFrameAroundLoop(CDivideTria& tria, const int (&corners)[4], const std::vector<int>& loop);
