#pragma once
// Combining loops: the union and intersection of two loops, and the normalisation of
// a whole polygon set (overlapping outlines united, overlapping holes united, holes
// cut out of the outlines they bite into, outlines inside holes dropped).
#include "model/polygon_set.h"
#include "model/work_budget.h"

enum PolygonOperation : int {
  kPolygonUnion = 0,
  kPolygonIntersection = 1,
};

// Combines loop 1 and loop 2 into the result set, which is emptied first. With two
// outlines or two holes, union and intersection act on the enclosed areas; an
// outline with a hole under kPolygonIntersection gives the outline with the hole cut
// out. Loop 2 is enlarged by 0.1 % about the mean of its vertices so that edges the
// loops share do not meet exactly. The inputs are not changed. False when the
// boundary walk had to be given up ("loop overflow" lines in the message pane); the loops closed
// before that stay in the result.
bool PolygonBoolean(int operation, const CoordinateArray& x1, const CoordinateArray& y1, const CoordinateArray& x2,
                    const CoordinateArray& y2, CoordinateSide& resultX, CoordinateSide& resultY);

// Normalises the set in place: overlapping outlines are united, overlapping holes
// united, holes cut out of the outlines they overlap. Of the loops that meet no other,
// those that change nothing go: an outline inside an odd number of loops (within
// other material, or in a hole that is not itself inside material), a hole inside
// two, four, ... (within another hole). An island of copper in a hole of other copper
// stays. The loops that replace those that met are appended at the end. Degenerate
// (zero-area) loops are left as they are. With a `work` budget, a set whose edges
// pile up so that finding those that meet would take more pairs of edges than are left
// is left as it is and the budget marked spent. (polygon_merge.cpp)
void MergePolygonSet(CoordinateSide& xs, CoordinateSide& ys, WorkBudget* work = nullptr);
