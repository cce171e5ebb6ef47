#pragma once
// The area a loop has within one grid cell, by clipping the loop to the cell: a
// reference for the cells a shape marks that owes nothing to its triangles. The area is
// signed as the loop runs (a clockwise hole counts less), so the sum over a shape's
// loops is the shape's area in the cell.
#include <vector>

#include "model/polygon_set.h"

double LoopAreaInCell(const CoordinateArray& x, const CoordinateArray& y, double x0, double y0, double x1, double y1);

// The same for every cell of a grid whose lines are `lineX` and `lineY`: the area in cell
// (i, j) at [i + (lineX.size() - 1) * j]. A long loop is clipped to each column once.
std::vector<double> LoopAreasInCells(const CoordinateArray& x, const CoordinateArray& y,
                                     const std::vector<double>& lineX, const std::vector<double>& lineY);
