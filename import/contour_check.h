#pragma once
// The faults of one region contour: edges that run along each other, that touch away
// from their joints, points where more than two edges end, a full circle among other
// edges, edges that cross. Cut-ins (a horizontal or vertical edge and its way back,
// fully coincident) are the format's own and no fault.
#include <cstddef>
#include <functional>
#include <vector>

namespace region_contour {

// One edge of a contour: a straight one, or an arc about a centre.
struct Edge {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // where it starts and ends
  bool arc = false;
  double cx = 0, cy = 0, r = 0;  // an arc's centre and radius
  // An arc's points lie at the angles from `from` to `from + span` (counter-clockwise,
  // 0 < span <= 2 pi), whichever way it runs.
  double from = 0, span = 0;
};

enum class Fault {
  kNone,
  kOverlap,       // runs along part of another edge (straight or on the same circle)
  kSlantedCutIn,  // runs back along all of a slanted edge
  kFullArc,       // a full circle among other edges, not at the end of a cut-in
  kTouch,         // touches another edge away from their joints (or an arc tangent to it)
  kCrowdedPoint,  // more than two edges end in one point that is no cut-in's end
  kCross,         // crosses another edge
};

// The fault that tells most of a contour: the first kind in the order above, and of
// that kind the one found at the earliest edge.
struct Finding {
  Fault fault = Fault::kNone;
  std::size_t edge = 0;   // the later of the edges concerned, in contour order
  std::size_t other = 0;  // the earlier one (the same for a full circle)
  double x = 0, y = 0;    // a point of the fault
  int ends = 0;           // for a crowded point: the edges ending there
};

// Checks the closed contour. Points within `tolerance` of each other are one point.
// Pairs of edges are found by sweeping their boxes from left to right in bands of
// height, so that a contour of n edges takes about n log n, unless its edges pile up
// in one place; after `maxPairs` pairs the search stops, with `complete` false.
Finding CheckContour(const std::vector<Edge>& edges, double tolerance, std::size_t maxPairs, bool* complete = nullptr);
// The same for the `count` edges edgeOf(k) makes when they are needed, so that the edges
// of a pour of a hundred thousand points are not copied first.
Finding CheckContour(std::size_t count, const std::function<Edge(std::size_t)>& edgeOf, double tolerance,
                     std::size_t maxPairs, bool* complete = nullptr);

}  // namespace region_contour
