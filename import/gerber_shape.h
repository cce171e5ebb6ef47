#pragma once
// Plane shapes built from loops of points: the pieces an aperture or a region is made
// of, and the combination of shapes laid one over the other (copper added, copper
// cleared, copper inverted), as aperture macros and self-crossing outlines need.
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

// The copper left when the layers are laid one after the other on a bare plane:
// pieces whose outlines run counter-clockwise and whose holes run clockwise, holes
// strictly inside their outline. Exact up to the rounding of crossing points. Shapes
// of so many crossing edges that working through them would take minutes give
// nothing, with `complete` false.
std::vector<ShapePiece> CombineLayers(const std::vector<ShapeLayer>& layers, bool* complete = nullptr);

// Whether two edges of the loops cross (not counting edges that only share an end
// point with their neighbour in the same loop); `where` gets a point of the first
// crossing found. Loops of so many edges side by side that the search would take
// minutes are taken as not crossing.
bool LoopsCrossThemselves(const std::vector<ShapeLoop>& loops, ShapePoint* where = nullptr);

// Twice the signed area of a loop (positive counter-clockwise).
double LoopDoubleArea(const ShapeLoop& loop);

// The points of a circle of radius r about (cx, cy), counter-clockwise, so many that
// the polygon's area falls short of the circle's by less than about 0.05 %.
ShapeLoop CircleLoop(double cx, double cy, double r);

// The convex hull of the points, counter-clockwise, without repeated points.
ShapeLoop ConvexHull(std::vector<ShapePoint> points);
