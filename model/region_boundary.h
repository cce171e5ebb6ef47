#pragma once
// The boundary of a region made of loops: the area inside some outline loop and no
// hole loop, or the area inside some hole loop. It is found by a sweep across the
// plane in vertical slabs, between which no two edges cross: within a slab the
// edges are ordered bottom to top and the region is known between each pair, so
// shared, overlapping and collinear edges need no special care. The pieces of
// boundary found in the slabs and on the lines between them are joined into loops
// that keep the region on their left: counter-clockwise around material, clockwise
// around what is cut out of it. Where two loops of the result touch at a point they
// are kept apart.
#include <vector>

#include "model/polygon_set.h"

enum class RegionRule {
  kOutlinesLessHoles,  // inside an outline loop and inside no hole loop
  kHoles,              // inside a hole loop
};

struct RegionLoop {
  const CoordinateArray* x;
  const CoordinateArray* y;
  bool hole;
};

// Appends the boundary loops of the region to the result. Points closer than a
// millionth of a millionth of the loops' extent count as one. False (nothing
// appended) when the loops' edges cross each other so often that tracing them would
// take minutes.
bool TraceRegionBoundary(const std::vector<RegionLoop>& loops, RegionRule rule, CoordinateSide& resultX,
                         CoordinateSide& resultY);
