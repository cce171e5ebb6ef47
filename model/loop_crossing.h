#pragma once
// Whether loops cross themselves or each other: a board cut that may not, and the
// regions of an artwork file, which are filled another way when they do.
#include <cstddef>
#include <limits>

#include "model/polygon_set.h"

// What a search for crossing edges counts, how far it may go, and what it found.
struct LoopCrossingSearch {
  // Also edges that only touch (one ends on the other), and neighbours that run back
  // along each other; else only edges that cross, each one's ends strictly on both
  // sides of the other.
  bool touching = false;
  // Pairs of edges compared at the most; beyond, the loops are taken as not crossing.
  std::size_t workLimit = std::numeric_limits<std::size_t>::max();

  std::size_t work = 0;  // the pairs compared
  bool complete = true;  // false when the limit ended the search
  double whereX = 0;     // a point of the first crossing found: the left end of one of
  double whereY = 0;     // its edges
  // The two edges of that crossing: the loop of each and the index of its first point.
  std::size_t loops[2] = {0, 0};
  std::size_t edges[2] = {0, 0};
};

// Whether two edges of the loops meet as `search` counts it. Edges of no length are
// passed over (repeated points count once), and where touching counts, so are loops
// of fewer than three edges; edges that follow each other in a loop share their end
// point, which does not count. Exact for any finite coordinates. The edges are swept
// from left to right, so loops of many edges take about as long as their edges side
// by side.
bool LoopsCross(const CoordinateSide& xs, const CoordinateSide& ys, LoopCrossingSearch& search);

// Whether the loop crosses or touches itself: two edges that are not neighbours share
// a point, or neighbours run back along each other (LoopsCross, touching counted).
bool LoopCrossesItself(const CoordinateArray& x, const CoordinateArray& y);
