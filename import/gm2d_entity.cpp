/*
 * Moves, scales, measures and queries the shapes of a drawing. Many entities in turn widen one min
 * and max pair. An area has no points of its own and hands the work to its boundary pieces. An arc
 * stores angles beside its points, and its bounds and middle vertex read them, so SetAngles has to
 * follow a turn or a mirror. Intersect sees the other entity only as the endless line through its
 * vertices 0 and 1.
 */
#include "import/gm2d_entity.h"

#include <algorithm>
#include <cmath>

#include "model/host.h"
#include "model/pi.h"

namespace {

// The offset is added after scaling, in the new units: with origin 10, factor 0.001 and offset 2,
// x = 25 becomes 2.015. w is left alone.
void TransformPoint(Gm2DPoint& p, const Gm2DPoint& origin, double factor, const Gm2DPoint& offset) {
  p.x = (p.x - origin.x) * factor + offset.x;
  p.y = (p.y - origin.y) * factor + offset.y;
  p.z = (p.z - origin.z) * factor + offset.z;
}

void ScalePoint(Gm2DPoint& p, double factor) {
  p.x *= factor;
  p.y *= factor;
  p.z *= factor;
}

void Widen(Gm2DPoint& min, Gm2DPoint& max, double x, double y) {
  min.x = std::min(min.x, x);
  min.y = std::min(min.y, y);
  max.x = std::max(max.x, x);
  max.y = std::max(max.y, y);
}

bool NoVertex(Gm2DPoint& out) {
  out = Gm2DPoint{};
  return false;
}

Gm2DPoint FlatPoint(const Gm2DPoint& p) { return {p.x, p.y, 0, 0}; }

// The first two vertices of another entity, the line an intersection is taken with.
bool LineOf(const Gm2DEntity& other, Gm2DPoint& c, Gm2DPoint& d) {
  // Fails for circles, areas, rectangles, ovals and polylines of fewer than two points; an arc
  // stands for its chord.
  return other.GetVertex(0, c) && other.GetVertex(1, d);
}

}  // namespace

// ---- base ------------------------------------------------------------------

Gm2DEntity::~Gm2DEntity() { WarnIfInUse(); }

int Gm2DEntity::Detach() {
  // Warns before the counter is cleared; the destructor then finds 0 and does not warn again.
  WarnIfInUse();
  LogTrace("drawing entity detached");
  UseCount = 0;
  return 0;
}

void Gm2DEntity::WarnIfInUse() const {
  if (UseCount > 0) LogTrace("drawing entity deleted while " + std::to_string(UseCount) + " others still use it");
}

// ---- segment ---------------------------------------------------------------

void Gm2DSegment::Transform(const Gm2DPoint& origin, double factor, const Gm2DPoint& offset) {
  TransformPoint(Start, origin, factor, offset);
  TransformPoint(End, origin, factor, offset);
}

void Gm2DSegment::Scale(double factor) {
  ScalePoint(Start, factor);
  ScalePoint(End, factor);
}

void Gm2DSegment::ExpandBounds(Gm2DPoint& min, Gm2DPoint& max) const {
  Widen(min, max, Start.x, Start.y);
  Widen(min, max, End.x, End.y);
}

bool Gm2DSegment::GetVertex(int n, Gm2DPoint& out) const {
  if (n == 0) out = FlatPoint(Start);
  else if (n == 1) out = FlatPoint(End);
  else return NoVertex(out);
  return true;
}

bool Gm2DSegment::NearestPoint(Gm2DPoint& out, const Gm2DPoint& given) const {
  const double dx = End.x - Start.x, dy = End.y - Start.y;
  const double lengthSquared = dx * dx + dy * dy;
  if (lengthSquared <= 0) return false;
  // The foot of the perpendicular, as a fraction of the segment from Start; feet
  // (just) outside the segment are refused.
  const double t = ((given.x - Start.x) * dx + (given.y - Start.y) * dy) / lengthSquared;
  // The foot is not clamped: on a segment from x = 0 to 10, a point at x = 10.005 gives an answer
  // just past End.
  if (t <= -0.001 || t > 1.001) return false;
  out = {Start.x + t * dx, Start.y + t * dy, Start.z, 0};
  return true;
}

bool Gm2DSegment::Intersect(const Gm2DEntity& other, Gm2DPoint& out, const Gm2DPoint&) const {
  Gm2DPoint c, d;
  if (!LineOf(other, c, d)) return false;
  const Gm2DPoint& a = Start;
  const Gm2DPoint& b = End;
  // Solves a + t (b - a) = c + s (d - c) for t. With a = (0, 0), b = (2, 0), c = (1, -1), d = (1,
  // 1), det is -4 and t is 0.5: the point (1, 0).
  const double det = (b.x - a.x) * (c.y - d.y) - (b.y - a.y) * (c.x - d.x);
  if (std::fabs(det) < 1e-13) return false;
  const double t = ((c.x - a.x) * (c.y - d.y) - (c.y - a.y) * (c.x - d.x)) / det;
  // t is not held to 0..1, so the crossing may lie beyond the ends of either segment.
  out = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z, 0};
  return true;
}

// ---- arc -------------------------------------------------------------------

void Gm2DArc::Transform(const Gm2DPoint& origin, double factor, const Gm2DPoint& offset) {
  TransformPoint(Centre, origin, factor, offset);
  TransformPoint(Start, origin, factor, offset);
  TransformPoint(End, origin, factor, offset);
  // A move and a positive factor keep the directions from the centre, so the angles stay valid;
  // the radius is stored apart and must be scaled too.
  Radius *= factor;
}

void Gm2DArc::Scale(double factor) {
  ScalePoint(Centre, factor);
  ScalePoint(Start, factor);
  ScalePoint(End, factor);
  Radius *= factor;
}

void Gm2DArc::ExpandBounds(Gm2DPoint& min, Gm2DPoint& max) const {
  // Samples 33 angles, both ends included, so only the swept part counts. A whole circle falls
  // short by at most about 0.5% of its radius.
  for (int k = 0; k <= 32; ++k) {
    const double t = StartAngle + k * (EndAngle - StartAngle) / 32;
    Widen(min, max, Centre.x + Radius * std::cos(t), Centre.y + Radius * std::sin(t));
  }
  min.z = std::min(min.z, 0.0);
  max.z = std::max(max.z, 0.0);
}

bool Gm2DArc::GetVertex(int n, Gm2DPoint& out) const {
  if (n == 0) {
    out = FlatPoint(Start);
  } else if (n == 1) {
    out = FlatPoint(End);
  } else if (n == 2) {
    // SetAngles leaves the angles running one way along the sweep, so their mean lies on the arc:
    // 90 and 270 degrees give 180.
    const double t = (StartAngle + EndAngle) / 2;
    out = {Centre.x + Radius * std::cos(t), Centre.y + Radius * std::sin(t), Centre.z, 0};
  } else {
    out = Centre;
    return false;
  }
  return true;
}

bool Gm2DArc::NearestPoint(Gm2DPoint& out, const Gm2DPoint& given) const {
  const double dx = given.x - Centre.x, dy = given.y - Centre.y;
  const double d = std::hypot(dx, dy);
  // Uses the whole circle, whatever the sweep. At the centre every point is equally near, so angle
  // 0 is taken, which avoids dividing by zero.
  if (d > 0) out = {Centre.x + Radius * dx / d, Centre.y + Radius * dy / d, Centre.z, 0};
  else out = {Centre.x + Radius, Centre.y, Centre.z, 0};
  return true;
}

bool Gm2DArc::Intersect(const Gm2DEntity& other, Gm2DPoint& out, const Gm2DPoint& reference) const {
  Gm2DPoint c, d;
  if (!LineOf(other, c, d)) return false;
  const double ux = d.x - c.x, uy = d.y - c.y, uz = d.z - c.z;
  const double wx = c.x - Centre.x, wy = c.y - Centre.y;
  const double e = ux * wx + uy * wy;
  const double f = ux * ux + uy * uy;
  if (f <= 0) return false;
  // The line c + t u put into the circle gives a quadratic in t. For radius 5 about (0, 0) and a
  // line from (-10, 3) to (10, 3), e = -200, f = 400 and the discriminant is 6400, so t is 0.3 and
  // 0.7: x = -4 and 4.
  const double discriminant = e * e - (wx * wx + wy * wy - Radius * Radius) * f;
  if (discriminant < 0) return false;
  const double t1 = -(e + std::sqrt(discriminant)) / f;
  const double t2 = -2 * e / f - t1;
  auto at = [&](double t) { return Gm2DPoint{c.x + t * ux, c.y + t * uy, c.z + t * uz, 0}; };
  auto distance = [&](const Gm2DPoint& p) {
    return std::hypot(p.x - reference.x, p.y - reference.y, p.z - reference.z);
  };
  const Gm2DPoint p1 = at(t1), p2 = at(t2);
  // Neither point is checked against the sweep; on a tie the second is taken.
  out = distance(p1) < distance(p2) ? p1 : p2;
  return true;
}

void Gm2DArc::SetAngles() {
  double a = std::atan2(Start.y - Centre.y, Start.x - Centre.x);
  double b = std::atan2(End.y - Centre.y, End.x - Centre.x);
  // Only ends that are one point make a circle: an arc of however small a sweep whose
  // ends differ is that arc.
  if (Start.x == End.x && Start.y == End.y) {
    if (IsCounterClockwise()) b = a + 2 * kPi;
    else a = b + 2 * kPi;
  } else if (IsCounterClockwise()) {
    // atan2 gives -pi to pi, so an arc across that cut needs a full turn added: from 90 to -90
    // degrees the end becomes 270, a sweep of 180.
    if (a > b) b += 2 * kPi;
  } else {
    // Here the start is raised instead: -90 to 90 degrees becomes 270 down to 90.
    if (a < b) a += 2 * kPi;
  }
  StartAngle = a;
  EndAngle = b;
}

// ---- circle ----------------------------------------------------------------

void Gm2DCircle::Transform(const Gm2DPoint& origin, double factor, const Gm2DPoint& offset) {
  TransformPoint(Centre, origin, factor, offset);
  Radius *= factor;
}

void Gm2DCircle::Scale(double factor) {
  ScalePoint(Centre, factor);
  Radius *= factor;
}

void Gm2DCircle::ExpandBounds(Gm2DPoint& min, Gm2DPoint& max) const {
  Widen(min, max, Centre.x - Radius, Centre.y - Radius);
  Widen(min, max, Centre.x + Radius, Centre.y + Radius);
}

bool Gm2DCircle::GetVertex(int, Gm2DPoint& out) const { return NoVertex(out); }

// ---- polyline --------------------------------------------------------------

void Gm2DPolyline::Transform(const Gm2DPoint& origin, double factor, const Gm2DPoint& offset) {
  for (Gm2DPoint& p : Points) TransformPoint(p, origin, factor, offset);
  Width *= factor;
}

void Gm2DPolyline::Scale(double factor) {
  for (Gm2DPoint& p : Points) ScalePoint(p, factor);
  Width *= factor;
}

void Gm2DPolyline::ExpandBounds(Gm2DPoint& min, Gm2DPoint& max) const {
  for (const Gm2DPoint& p : Points) {
    Widen(min, max, p.x, p.y);
    min.z = std::min(min.z, p.z);
    max.z = std::max(max.z, p.z);
  }
}

bool Gm2DPolyline::GetVertex(int n, Gm2DPoint& out) const {
  if (n < 0 || n >= static_cast<int>(Points.size())) return NoVertex(out);
  out = FlatPoint(Points[static_cast<std::size_t>(n)]);
  return true;
}

// ---- area ------------------------------------------------------------------

void Gm2DArea::Transform(const Gm2DPoint& origin, double factor, const Gm2DPoint& offset) {
  // The pieces are also entries of the drawing's array, so a caller walking it must not move them
  // twice. Strips are not moved, so filling comes after.
  for (Gm2DEntity* piece : Boundary) piece->Transform(origin, factor, offset);
}

void Gm2DArea::Scale(double factor) {
  for (Gm2DEntity* piece : Boundary) piece->Scale(factor);
}

void Gm2DArea::ExpandBounds(Gm2DPoint& min, Gm2DPoint& max) const {
  // An empty boundary leaves min and max untouched, which is how ComputeBounds notices that
  // nothing was measured.
  for (const Gm2DEntity* piece : Boundary) piece->ExpandBounds(min, max);
}

bool Gm2DArea::GetVertex(int, Gm2DPoint& out) const { return NoVertex(out); }

void Gm2DArea::ClearLists() {
  Boundary.clear();
  Strips.clear();
}

// ---- rectangle -------------------------------------------------------------

void Gm2DRectangle::Transform(const Gm2DPoint& origin, double factor, const Gm2DPoint& offset) {
  TransformPoint(Corner, origin, factor, offset);
  Width *= factor;
  Height *= factor;
}

void Gm2DRectangle::Scale(double factor) {
  ScalePoint(Corner, factor);
  Width *= factor;
  Height *= factor;
}

void Gm2DRectangle::ExpandBounds(Gm2DPoint& min, Gm2DPoint& max) const {
  Widen(min, max, Corner.x, Corner.y);
  Widen(min, max, Corner.x + Width, Corner.y + Height);
}

bool Gm2DRectangle::GetVertex(int, Gm2DPoint& out) const { return NoVertex(out); }

// ---- oval ------------------------------------------------------------------

void Gm2DOval::Transform(const Gm2DPoint& origin, double factor, const Gm2DPoint& offset) {
  TransformPoint(Centre, origin, factor, offset);
  Width *= factor;
  Height *= factor;
}

void Gm2DOval::Scale(double factor) {
  ScalePoint(Centre, factor);
  Width *= factor;
  Height *= factor;
}

void Gm2DOval::ExpandBounds(Gm2DPoint& min, Gm2DPoint& max) const {
  // Width and Height include the round caps: centre (5, 5) with 4 by 2 spans (3, 4) to (7, 6).
  Widen(min, max, Centre.x - Width / 2, Centre.y - Height / 2);
  Widen(min, max, Centre.x + Width / 2, Centre.y + Height / 2);
}

bool Gm2DOval::GetVertex(int, Gm2DPoint& out) const { return NoVertex(out); }
