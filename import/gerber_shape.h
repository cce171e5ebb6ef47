#pragma once
// Plane shapes built from loops of points: the pieces an aperture or a region is made
// of, and the combination of shapes laid one over the other (copper added, copper
// cleared, copper inverted), as aperture macros and self-crossing outlines need.
#include <cstddef>
#include <vector>

struct ShapePoint {
  double x = 0, y = 0;
};

using ShapeLoop = std::vector<ShapePoint>;

// One connected piece of copper: an outline and the holes inside it.
struct ShapePiece {
  ShapeLoop outline;
  std::vector<ShapeLoop> holes;
};

// One shape laid over what lies below it. Inside the shape, copper is added (dark),
// removed (clear) or inverted (toggle). The inside of its loops is taken by the
// even-odd rule, or by the non-zero winding rule when `nonzero` is set.
struct ShapeLayer {
  enum Exposure { kClear = 0, kDark = 1, kToggle = 2 };
  std::vector<ShapeLoop> loops;
  Exposure exposure = kDark;
  bool nonzero = false;
};

// The work one file's shapes may still take in all (pairs of edges compared and
// edges walked through slabs). Each combination or self-crossing check also stops at
// about a second of its own.
struct ShapeWork {
  std::size_t left = 0;
};

// The copper left when the layers are laid one after the other on a bare plane:
// pieces whose outlines run counter-clockwise and whose holes run clockwise, holes
// strictly inside their outline. Exact up to the rounding of crossing points. Shapes
// of so many crossing edges that working through them would take minutes, or more
// than `work` has left, give nothing, with `complete` false; the work done is taken
// from `work`.
std::vector<ShapePiece> CombineLayers(const std::vector<ShapeLayer>& layers, bool* complete = nullptr,
                                      ShapeWork* work = nullptr);

// Whether two edges of the loops cross (not counting edges that only share an end
// point with their neighbour in the same loop); `where` gets a point of the first
// crossing found. Loops of so many edges side by side that the search would take
// minutes, or more than `work` has left, are taken as not crossing, with `complete`
// false; the work done is taken from `work`.
bool LoopsCrossThemselves(const std::vector<ShapeLoop>& loops, ShapePoint* where = nullptr, bool* complete = nullptr,
                          ShapeWork* work = nullptr);

// Twice the signed area of a loop (positive counter-clockwise).
double LoopDoubleArea(const ShapeLoop& loop);

// The points of a circle of radius r about (cx, cy), counter-clockwise, so many that
// the polygon's area falls short of the circle's by less than about 0.05 %.
ShapeLoop CircleLoop(double cx, double cy, double r);

// The convex hull of the points, counter-clockwise, without repeated points.
ShapeLoop ConvexHull(std::vector<ShapePoint> points);

// The chords that stand for an arc of this radius and sweep (radians): each strays from
// the arc by at most 1 micrometre (lengths in metres) and 0.1 % of the radius.
int ChordsForArc(double radius, double sweep);
