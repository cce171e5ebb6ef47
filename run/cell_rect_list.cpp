/*
 * Works out set operations on inclusive cell rectangles: Intersect gives the overlap, Outside cuts
 * that overlap from its first argument, and the two list functions apply these to each member and
 * swap in the result, dropping empty pieces.
 */
#include "run/cell_rect_list.h"

#include <algorithm>

FaceRect Intersect(const FaceRect& a, const FaceRect& b) {
  FaceRect r{std::max(a.left, b.left), std::min(a.top, b.top), std::min(a.right, b.right),
             std::max(a.bottom, b.bottom)};
  if (r.Empty()) return FaceRect{};
  return r;
}

FaceRectList Outside(const FaceRect& a, const FaceRect& b) {
  const FaceRect overlap = Intersect(a, b);
  if (overlap.Empty()) return {a};
  FaceRectList parts;
  const auto add = [&](FaceRect r) {
    if (!r.Empty()) parts.push_back(r);
  };
  // With a as columns 1..4, rows 1..4 and b as columns 2..3, rows 2..3, the pieces are column 1,
  // column 4, then columns 2..3 of row 1 and of row 4.
  add({a.left, a.top, overlap.left - 1, a.bottom});
  add({overlap.right + 1, a.top, a.right, a.bottom});
  add({overlap.left, overlap.bottom - 1, overlap.right, a.bottom});
  add({overlap.left, a.top, overlap.right, overlap.top + 1});
  return parts;
}

void Subtract(FaceRectList& list, const FaceRect& b) {
  FaceRectList result;
  for (const FaceRect& r : list) {
    const FaceRectList parts = Outside(r, b);
    result.insert(result.end(), parts.begin(), parts.end());
  }
  list.swap(result);
}

void IntersectWith(FaceRectList& list, const FaceRect& b) {
  FaceRectList result;
  for (const FaceRect& r : list) {
    const FaceRect overlap = Intersect(r, b);
    if (!overlap.Empty()) result.push_back(overlap);
  }
  list.swap(result);
}
