#pragma once
// Triangulating the region a set of loops encloses by the even-odd rule (a point is
// inside when a ray from it crosses the loops an odd number of times), by cutting it
// into horizontal slabs at the height of every vertex. Within a slab the edges that
// cross it, taken from left to right in pairs, bound trapezoids, and every trapezoid
// gives two triangles.
//
// The loop builder falls back on this when its ear clipping cannot finish a loop: it
// asks nothing of the loops (they may touch or even cross themselves), never fails,
// and takes time about in proportion to the number of vertices times the number of
// edges that cross a slab. The price is new points where the edges cross the slab
// lines, and more, thinner triangles.
#include <vector>

// Appends to `triangles` (node indices, three per triangle, counter-clockwise) the
// triangulation of the even-odd region of `loops` (node indices into x, y). Points
// the slabs need besides the loops' own are appended to x and y. A vertex that is not
// a finite number is left out of its loop, whose neighbours then meet.
void TriangulateEvenOddRegion(std::vector<double>& x, std::vector<double>& y,
                              const std::vector<std::vector<int>>& loops, std::vector<int>& triangles);
