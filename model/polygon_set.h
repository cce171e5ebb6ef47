#pragma once
// Polygon sets: the shape of every polygonal thing on the board (polygon wiring
// areas, board outlines and their holes, imported outlines).
//
// A set is two parallel lists of coordinate arrays, one X array and one Y array per
// loop. A loop is closed implicitly (its last vertex joins the first, which is never
// repeated). Orientation carries meaning: a counter-clockwise loop (y upward) is an
// outline, a clockwise loop a hole, a loop of exactly zero signed area neither.
//
// Most operations take the two sides of a set as separate arguments, and a single
// loop as its X array and Y array, so that callers that keep the sides in lists of
// their own (imported outlines) use them as well.
#include <cstddef>
#include <vector>

using CoordinateArray = std::vector<double>;
// One side of a polygon set: the X arrays (or the Y arrays) of all loops, in order.
using CoordinateSide = std::vector<CoordinateArray>;

// PolygonOrientation results. Note the sign: an outline (positive area) gives -1.
constexpr int kOrientationOutline = -1;
constexpr int kOrientationHole = 1;
constexpr int kOrientationDegenerate = 0;

// ClassifyPolygonPair results.
enum PolygonPairClass : int {
  kPairOverlap = 0,       // edges cross, or vertices lie on both sides
  kPairSecondInside = 1,  // loop 2 lies inside loop 1
  kPairFirstInside = 2,   // loop 1 lies inside loop 2
  kPairApart = 3,         // no vertex of either loop inside the other
};

struct PolygonSet {
  CoordinateSide x;
  CoordinateSide y;

  std::size_t LoopCount() const { return x.size(); }
  bool Empty() const { return x.empty(); }
  // Appends copies of one loop.
  void AddLoop(const CoordinateArray& loopX, const CoordinateArray& loopY);
  // Deletes loop i (both of its arrays).
  void RemoveLoop(std::size_t i);
  void Clear();
};

// Reverses the order of the values in place. Reversing a loop reverses both arrays.
void ReverseArray(CoordinateArray& values);
void ReverseLoop(CoordinateArray& loopX, CoordinateArray& loopY);
// The destination gets the source's length and values.
void CopyCoordinateArray(CoordinateArray& destination, const CoordinateArray& source);
// Copies one side of a set into an empty destination side; a full copy is two calls.
void CopyPolygonSet(CoordinateSide& destination, const CoordinateSide& source);
// Deletes every array of one side; a full free is two calls.
void FreePolygonSet(CoordinateSide& side);

// -1 counter-clockwise (outline), +1 clockwise (hole), 0 when the signed area is
// exactly zero. No tolerance.
int PolygonOrientation(const CoordinateArray& loopX, const CoordinateArray& loopY);
// Twice the signed area (positive counter-clockwise), summed as PolygonOrientation does.
double PolygonDoubleArea(const CoordinateArray& loopX, const CoordinateArray& loopY);

void TranslatePolygonSet(double dx, double dy, CoordinateSide& xs, CoordinateSide& ys);

// The running index over the whole set (loop 1 starts at the length of loop 0) of the
// first vertex with |dx| < tolerance and |dy| < tolerance; -1 when none.
int FindPolygonVertex(double x, double y, const CoordinateSide& xs, const CoordinateSide& ys, double tolerance);

// Whether the point lies inside the loop, whatever its orientation, by summed turning
// angle. A point exactly on a vertex counts as outside.
bool PointInPolygon(double x, double y, const CoordinateArray& loopX, const CoordinateArray& loopY);
// Inside every outline loop and outside every other loop of the set.
bool PointInPolygonSet(double x, double y, const CoordinateSide& xs, const CoordinateSide& ys);

// 0 overlap, 1 loop 2 inside loop 1, 2 loop 1 inside loop 2, 3 apart.
int ClassifyPolygonPair(const CoordinateArray& x1, const CoordinateArray& y1, const CoordinateArray& x2,
                        const CoordinateArray& y2);
