#pragma once
// How the loops of a polygon set lie inside one another: for each loop the number of
// other loops around it and the innermost of them. Loops are taken not to cross each
// other (as merged sets and board outlines are); a loop that touches another is judged
// by its first vertex that does not lie on the other's boundary.
#include <vector>

#include "model/polygon_set.h"

struct LoopNesting {
  int depth = 0;    // loops around this one
  int parent = -1;  // the innermost of them, -1 for none
};

std::vector<LoopNesting> NestLoops(const CoordinateSide& xs, const CoordinateSide& ys);
