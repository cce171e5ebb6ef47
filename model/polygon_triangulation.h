#pragma once
// Triangulating a whole polygon set: one CDivideTria per outline, holding the holes
// that lie inside that outline.
#include <vector>

#include "model/divide_tria.h"
#include "model/polygon_set.h"
#include "model/work_budget.h"

// The triangulations of a shape, one per outline (a board object's ShapeTriangles).
using TriangulationList = std::vector<CDivideTria>;

// Rebuilds the list for the set and removes from the set the loops that belong to no
// outline (holes outside every outline, degenerate loops). A self-crossing outline
// puts "Self cross error 3" in the message pane and stops at once, leaving the set
// whole and the list with the triangulations made so far. With `loopsOfEach`, entry i lists the loops of the
// set (as left) whose points are the nodes of triangulation i, in node order. With a
// `work` budget, the ear tests spend it; once it is spent the triangulation stops, its
// last outline without triangles and the outlines after it left out, and the budget
// is marked spent.
void TriangulatePolygonSet(CoordinateSide& xs, CoordinateSide& ys, TriangulationList& list,
                           std::vector<std::vector<std::size_t>>* loopsOfEach = nullptr, WorkBudget* work = nullptr);
