#pragma once
// Lists of cell rectangles for the face regions of the solver input: the footprint of
// a part less what sinks and cut-outs cover, the part of a sink resting on the board.
// A rectangle holds inclusive 1-based cells: columns left..right, rows bottom..top.
#include <vector>

struct FaceRect {
  // The default rectangle holds no cell (a 0, -1, 0, -1 rectangle would hold cell
  // column 0, row -1, outside the grid).
  int left = 1, top = 0, right = 0, bottom = 1;

  bool Empty() const { return right < left || top < bottom; }
  long long Cells() const { return Empty() ? 0 : 1LL * (right - left + 1) * (top - bottom + 1); }
};

using FaceRectList = std::vector<FaceRect>;

// The overlap of a and b (an empty rectangle when they do not overlap).
FaceRect Intersect(const FaceRect& a, const FaceRect& b);
// The parts of a outside b, as up to four disjoint rectangles: the columns left of b
// (full rows of a), the columns right of b, then within b's columns the rows below b
// and the rows above it. a whole when they do not overlap.
FaceRectList Outside(const FaceRect& a, const FaceRect& b);

void Subtract(FaceRectList& list, const FaceRect& b);
void IntersectWith(FaceRectList& list, const FaceRect& b);
