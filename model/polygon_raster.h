#pragma once
// Rasterising triangulated shapes onto the analysis grid and covering the marked
// cells with as few rectangles as a greedy scan finds.
//
// The grid is given by its ascending x lines and y lines. The cell between x lines
// i, i + 1 and y lines j, j + 1 has the mask index i + j * (nx - 1).
#include <vector>

#include "model/cell_rect.h"
#include "model/divide_tria.h"

// -1 below the first line, the last line's index at or beyond the last line,
// otherwise the i with line i <= v < line i + 1.
int FindGridInterval(const std::vector<double>& lines, double v);

// A point in (primary, secondary) coordinates.
struct AxisPoint {
  double a = 0.0;
  double b = 0.0;
};

// Marks the cells of one triangle given by its long edge along the primary axis
// (start to end, start first along the axis) and its middle point; side +1 when the
// middle point lies towards larger secondary coordinates. With `swapped` the primary
// axis is y and the cell (c, r) is marked at r + c * (nx - 1).
void FillTriangleCells(std::vector<int>& mask, const std::vector<double>& primary, const std::vector<double>& secondary,
                       AxisPoint start, AxisPoint end, AxisPoint middle, int side, bool swapped);

// Sizes the mask to the grid, clears it and marks the cells of every triangle.
void RasterisePolygonSet(const CDivideTria& triangles, const std::vector<double>& xLines,
                         const std::vector<double>& yLines, std::vector<int>& mask);

// Covers the marked cells with rectangles, column by column from the smallest x, each
// as tall as its first column allows and then as wide as that height allows. The
// mask is cleared on the way.
std::vector<CellRect> CoverMaskWithRects(std::vector<int>& mask, int columns, int rows);
