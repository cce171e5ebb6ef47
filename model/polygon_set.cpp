/*
 * Basic operations on polygon sets, resting on two tests: the signed area, whose sign tells
 * outlines from holes, and point in polygon, which counts edge crossings and falls back on turning
 * angles close to the loop. The set test combines both, and the pair classification combines the
 * point test with an edge crossing test. Where X and Y arrays are walked together, the shorter
 * length counts and the last vertex joins the first. The two sides of a set are separate lists, so
 * whatever adds, removes or reorders loops must do the same to both.
 */
#include "model/polygon_set.h"

#include <algorithm>
#include <cmath>

void PolygonSet::AddLoop(const CoordinateArray& loopX, const CoordinateArray& loopY) {
  x.push_back(loopX);
  y.push_back(loopY);
}

// The index must be below LoopCount(). Later loops move down by one, so indices held by a caller
// shift.
void PolygonSet::RemoveLoop(std::size_t i) {
  x.erase(x.begin() + static_cast<std::ptrdiff_t>(i));
  y.erase(y.begin() + static_cast<std::ptrdiff_t>(i));
}

void PolygonSet::Clear() {
  FreePolygonSet(x);
  FreePolygonSet(y);
}

void ReverseArray(CoordinateArray& values) { std::reverse(values.begin(), values.end()); }

void ReverseLoop(CoordinateArray& loopX, CoordinateArray& loopY) {
  ReverseArray(loopX);
  ReverseArray(loopY);
}

void CopyCoordinateArray(CoordinateArray& destination, const CoordinateArray& source) { destination = source; }

void CopyPolygonSet(CoordinateSide& destination, const CoordinateSide& source) { destination = source; }

// Swapping with an empty temporary gives the memory back, where clear() could keep the capacity.
void FreePolygonSet(CoordinateSide& side) { CoordinateSide().swap(side); }

double PolygonDoubleArea(const CoordinateArray& loopX, const CoordinateArray& loopY) {
  const std::size_t n = std::min(loopX.size(), loopY.size());
  if (n == 0) return 0.0;
  // Taking coordinates relative to the first vertex keeps digits that products of large
  // coordinates would lose. A unit square at (1e6, 1e6) sums 0 + 1 + 1 + 0 = 2, twice its area.
  const double x0 = loopX[0];
  const double y0 = loopY[0];
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1 == n) ? 0 : i + 1;
    sum += (loopX[i] - x0) * (loopY[j] - y0) - (loopY[i] - y0) * (loopX[j] - x0);
  }
  return sum;
}

// Loops of fewer than three vertices sum to zero and come out degenerate, so a loop classed as
// outline or hole has at least three. A sum that is not a number also fails both comparisons and
// gives degenerate.
int PolygonOrientation(const CoordinateArray& loopX, const CoordinateArray& loopY) {
  const double sum = PolygonDoubleArea(loopX, loopY);
  if (sum > 0.0) return kOrientationOutline;
  if (sum < 0.0) return kOrientationHole;
  return kOrientationDegenerate;
}

void TranslatePolygonSet(double dx, double dy, CoordinateSide& xs, CoordinateSide& ys) {
  for (auto& loop : xs)
    for (double& v : loop) v += dx;
  for (auto& loop : ys)
    for (double& v : loop) v += dy;
}

// The comparisons are strict, so a tolerance of zero finds nothing, not even an exact match.
int FindPolygonVertex(double x, double y, const CoordinateSide& xs, const CoordinateSide& ys, double tolerance) {
  int running = 0;
  const std::size_t loops = std::min(xs.size(), ys.size());
  for (std::size_t i = 0; i < loops; ++i) {
    const std::size_t n = std::min(xs[i].size(), ys[i].size());
    for (std::size_t k = 0; k < n; ++k, ++running) {
      if (std::fabs(xs[i][k] - x) < tolerance && std::fabs(ys[i][k] - y) < tolerance) return running;
    }
  }
  return -1;
}

namespace {

// The summed turning angle of the loop seen from the point: +-2 pi for each time the
// loop winds about it, +-pi on an edge; a point on a vertex makes it not a number.
double TurningAngle(double x, double y, const CoordinateArray& loopX, const CoordinateArray& loopY) {
  const std::size_t n = std::min(loopX.size(), loopY.size());
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1 == n) ? 0 : i + 1;
    const double ux = loopX[i] - x, uy = loopY[i] - y;
    const double vx = loopX[j] - x, vy = loopY[j] - y;
    const double lengths = std::sqrt(ux * ux + uy * uy) * std::sqrt(vx * vx + vy * vy);
    // The angle itself would not need the division by the lengths, but on a vertex it gives 0 / 0,
    // and that not-a-number carries through the sum. Without it atan2(0, 0) would add 0 and a
    // square's corner would count as inside.
    sum += std::atan2((ux * vy - uy * vx) / lengths, (ux * vx + uy * vy) / lengths);
  }
  return sum;
}

}  // namespace

bool PointInPolygon(double x, double y, const CoordinateArray& loopX, const CoordinateArray& loopY) {
  // Away from the loop the turning angle is 2 pi times the winding number, which
  // crossings count without a single arc tangent. On or very near the loop the
  // angle itself decides: an edge counts as inside, a vertex (the angle is then not
  // a number) as outside.
  const std::size_t n = std::min(loopX.size(), loopY.size());
  int winding = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1 == n) ? 0 : i + 1;
    const double ax = loopX[i], ay = loopY[i], bx = loopX[j], by = loopY[j];
    const double cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
    // The size of the terms in the cross product, so the nearness test below is relative to
    // rounding and not to the unit of length.
    const double scale = std::fabs(bx - ax) * std::fabs(y - ay) + std::fabs(by - ay) * std::fabs(x - ax);
    const double margin = 1e-9 * (std::fabs(bx - ax) + std::fabs(by - ay));
    const bool besideEdge = x >= std::min(ax, bx) - margin && x <= std::max(ax, bx) + margin &&
                            y >= std::min(ay, by) - margin && y <= std::max(ay, by) + margin;
    // Written as a negated comparison so that a zero-length edge under the point, where cross and
    // scale are both 0, also takes this branch. The angle is about 0 outside, pi on an edge and 2
    // pi inside, so 0.01 separates them.
    if (!(std::fabs(cross) > 1e-9 * scale) && besideEdge) return std::fabs(TurningAngle(x, y, loopX, loopY)) > 0.01;
    // Counts edges crossing the ray from the point towards larger x. Including the lower end and
    // excluding the upper one counts a vertex at the point's height once: for the diamond (0,-2),
    // (2,0), (0,2), (-2,0) and the point (0,0), just the edge from (2,0) to (0,2) counts.
    if (ay <= y) {
      if (by > y && cross > 0) ++winding;
    } else if (by <= y && cross < 0) {
      --winding;
    }
  }
  return winding != 0;
}

bool PointInPolygonSet(double x, double y, const CoordinateSide& xs, const CoordinateSide& ys) {
  const std::size_t loops = std::min(xs.size(), ys.size());
  for (std::size_t i = 0; i < loops; ++i) {
    const bool outline = PolygonOrientation(xs[i], ys[i]) == kOrientationOutline;
    // One failing loop decides, so a set with two separate outlines contains no point, while an
    // empty set contains every point. A point on a hole's edge is inside the hole and so outside
    // the set.
    if (outline != PointInPolygon(x, y, xs[i], ys[i])) return false;
  }
  return true;
}

namespace {

// Whether some edge of loop 1 crosses some edge of loop 2 strictly inside both.
bool LoopEdgesCross(const CoordinateArray& x1, const CoordinateArray& y1, const CoordinateArray& x2,
                    const CoordinateArray& y2) {
  const std::size_t n1 = std::min(x1.size(), y1.size());
  const std::size_t n2 = std::min(x2.size(), y2.size());
  for (std::size_t a = 0; a < n1; ++a) {
    const std::size_t a2 = (a + 1 == n1) ? 0 : a + 1;
    const double ax1 = x1[a], ay1 = y1[a], ax2 = x1[a2], ay2 = y1[a2];
    for (std::size_t b = 0; b < n2; ++b) {
      const std::size_t b2 = (b + 1 == n2) ? 0 : b + 1;
      const double bx3 = x2[b], by3 = y2[b], bx4 = x2[b2], by4 = y2[b2];
      const double d = (ax2 - ax1) * (by4 - by3) - (ay2 - ay1) * (bx4 - bx3);
      // Parallel edges, collinear overlaps included, are not crossings here; the vertex counts
      // decide about such loops.
      if (d == 0.0) continue;
      // t and u are the positions of the crossing along the two edges. For (0,0)-(4,0) and
      // (2,-1)-(2,1), d is 8 and both are 0.5. A touch at an end gives 0 or 1 and does not count.
      const double t = ((bx3 - ax1) * (by4 - by3) - (by3 - ay1) * (bx4 - bx3)) / d;
      const double u = ((bx3 - ax1) * (ay2 - ay1) - (by3 - ay1) * (ax2 - ax1)) / d;
      if (t > 0.0 && t < 1.0 && u > 0.0 && u < 1.0) return true;
    }
  }
  return false;
}

// How many vertices of the first loop lie inside the second.
std::size_t CountVerticesInside(const CoordinateArray& x1, const CoordinateArray& y1, const CoordinateArray& x2,
                                const CoordinateArray& y2) {
  const std::size_t n = std::min(x1.size(), y1.size());
  std::size_t inside = 0;
  for (std::size_t k = 0; k < n; ++k)
    if (PointInPolygon(x1[k], y1[k], x2, y2)) ++inside;
  return inside;
}

}  // namespace

int ClassifyPolygonPair(const CoordinateArray& x1, const CoordinateArray& y1, const CoordinateArray& x2,
                        const CoordinateArray& y2) {
  if (LoopEdgesCross(x1, y1, x2, y2)) return kPairOverlap;
  const std::size_t n1 = std::min(x1.size(), y1.size());
  const std::size_t n2 = std::min(x2.size(), y2.size());
  const std::size_t in1 = CountVerticesInside(x1, y1, x2, y2);
  const std::size_t in2 = CountVerticesInside(x2, y2, x1, y1);
  // A vertex on a vertex of the other loop counts as outside, so an inner loop sharing one corner
  // gives in2 == n2 - 1 and ends as overlap. An empty second loop has in2 == n2 == 0 and is
  // reported as inside.
  if (in1 == 0 && in2 == n2) return kPairSecondInside;
  if (in1 == n1 && in2 == 0) return kPairFirstInside;
  if (in1 == 0 && in2 == 0) return kPairApart;
  return kPairOverlap;
}
