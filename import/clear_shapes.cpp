// Arc centres from a radius, and clear shapes that become holes of the dark areas
// they lie in.
#include <algorithm>
#include <cmath>
#include <vector>

#include "import/rs274x.h"
#include "model/pi.h"

namespace {

constexpr double kFlatteningStep = kPi / 12;  // 15 degrees

// Twice the signed area of triangle abc: positive when c lies left of the line from a to b, zero
// when the three are in line.
double Cross(Point2 a, Point2 b, Point2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// An area's boundary as closed point loops (arcs in 15-degree steps).
struct Loops {
  std::vector<std::vector<Point2>> loops;
  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;

  void Add(double x, double y) {
    loops.back().push_back({x, y});
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
};

// The boundary must not be empty, and the pieces of one contour must follow each other. Each piece
// adds its start and leaves its end in `pen`, which is added only when the contour number changes
// or the pieces run out; that closes the loop without doubling the points where pieces join.
Loops Flatten(const Gm2DArea& area) {
  Loops result;
  result.loops.emplace_back();
  Point2 pen;
  int contour = area.Boundary.front()->Contour;
  for (const Gm2DEntity* piece : area.Boundary) {
    if (piece->Contour != contour) {
      result.Add(pen.x, pen.y);
      result.loops.emplace_back();
      contour = piece->Contour;
    }
    if (piece->IsType(kGm2DSegment)) {
      const auto& s = static_cast<const Gm2DSegment&>(*piece);
      result.Add(s.Start.x, s.Start.y);
      pen = {s.End.x, s.End.y};
    } else if (piece->IsType(kGm2DArc)) {
      const auto& a = static_cast<const Gm2DArc&>(*piece);
      const double sweep = a.EndAngle - a.StartAngle;
      // A quarter turn gives 6 steps, so 5 points between its ends. The 0.01 keeps a quotient
      // rounded to 5.9999 from losing a step, and the cap is applied before the cast so that a
      // huge sweep still fits an int.
      const int n = std::max(1, static_cast<int>(std::min(240.0, std::fabs(sweep) / kFlatteningStep + 0.01)));
      result.Add(a.Start.x, a.Start.y);
      for (int k = 1; k < n; ++k) {
        const double t = a.StartAngle + k * sweep / n;
        result.Add(a.Centre.x + a.Radius * std::cos(t), a.Centre.y + a.Radius * std::sin(t));
      }
      pen = {a.End.x, a.End.y};
    }
  }
  result.Add(pen.x, pen.y);
  return result;
}

// One point stands for the whole shape: an area is judged by a vertex of its first piece, the
// others by their centre. A shape lying across an edge is therefore inside or outside by that
// point alone.
Point2 TestPoint(const Gm2DEntity& shape) {
  switch (shape.GetType()) {
    case kGm2DArea: {
      Gm2DPoint p;
      static_cast<const Gm2DArea&>(shape).Boundary.front()->GetVertex(0, p);
      return {p.x, p.y};
    }
    case kGm2DCircle: {
      const auto& c = static_cast<const Gm2DCircle&>(shape);
      return {c.Centre.x, c.Centre.y};
    }
    case kGm2DOval: {
      const auto& o = static_cast<const Gm2DOval&>(shape);
      return {o.Centre.x, o.Centre.y};
    }
    case kGm2DRectangle: {
      const auto& r = static_cast<const Gm2DRectangle&>(shape);
      return {r.Corner.x + r.Width / 2, r.Corner.y + r.Height / 2};
    }
    default: return {};
  }
}

// Counts the crossings of a ray from p to the right; an odd count is inside. For a square from 0
// to 10 and p at (5, 5), only the side at x = 10 counts. Holes among the loops turn the count even
// again.
bool IsInside(const Loops& loops, Point2 p) {
  if (p.x < loops.minX || p.x > loops.maxX || p.y < loops.minY || p.y > loops.maxY) return false;
  // The tolerance follows the shorter side of the box: 0.002 for an area of 50 by 20.
  const double t = 0.0001 * std::min(loops.maxX - loops.minX, loops.maxY - loops.minY);
  std::vector<double> counted;
  for (const auto& loop : loops.loops) {
    for (std::size_t i = 0; i + 1 < loop.size(); ++i) {
      const Point2 a = loop[i], b = loop[i + 1];
      const double height = std::fabs(b.y - a.y);
      if (height <= t) continue;
      // Both edges at a shared corner reach a little past it, so a ray through the corner cannot
      // slip between them; the crossing they then both report is counted once by the `near` test.
      const double margin = 0.01 * height;
      if (!(p.y > std::min(a.y, b.y) - margin && p.y < std::max(a.y, b.y) + margin)) continue;
      const double x = std::fabs(b.x - a.x) < t ? a.x : a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (x <= p.x) continue;
      const bool near = std::any_of(counted.begin(), counted.end(), [&](double c) { return std::fabs(c - x) <= t; });
      if (!near) counted.push_back(x);
    }
  }
  return counted.size() % 2 == 1;
}

bool HasBoundary(const Gm2DEntity& e) {
  return !e.IsType(kGm2DArea) || !static_cast<const Gm2DArea&>(e).Boundary.empty();
}

// A shape that already has a parent belongs to another entity and must not be moved again.
bool IsCandidate(const Gm2DEntity* e) {
  return e && e->Skip >= 0 && !e->Parent &&
         (e->IsType(kGm2DCircle) || e->IsType(kGm2DArea) || e->IsType(kGm2DRectangle) || e->IsType(kGm2DOval));
}

// Makes `shape` contour `contour` of `area`.
void MoveInto(Gm2DArea& area, Gm2DEntity& shape, int contour) {
  if (!shape.IsType(kGm2DArea)) {
    shape.Contour = contour;
    shape.Parent = &area;
    area.AddBoundary(&shape);
    return;
  }
  auto& clear = static_cast<Gm2DArea&>(shape);
  for (Gm2DEntity* piece : clear.Boundary) {
    if (!piece->IsType(kGm2DSegment) && !piece->IsType(kGm2DArc)) continue;
    piece->Contour = contour;
    piece->Parent = &area;
    area.AddBoundary(piece);
  }
  // The pieces now belong to `area`. The emptied shape stays in the drawing, which is why
  // boundaries are tested for being empty before their first piece is read.
  clear.Boundary.clear();
}

}  // namespace

// Both possible centres lie on the chord's perpendicular bisector. From (0, 0) to (6, 0) with
// radius 5, q is 4/3 and they are (3, 4) and (3, -4); direction 2 takes the second and returns 1.
// On 0 or -1 `centre` is left untouched.
int ArcCentreFromRadius(Point2 start, Point2 end, double i, double j, int direction, Point2& centre) {
  const double r2 = i * i + j * j;
  const Point2 m{(start.x + end.x) / 2, (start.y + end.y) / 2};
  const Point2 h{(end.x - start.x) / 2, (end.y - start.y) / 2};
  const double h2 = h.x * h.x + h.y * h.y;
  // A radius shorter than half the chord reaches no circle through both points.
  if (r2 < 1e-20 || r2 < h2) return -1;
  const double q = std::sqrt(r2 / h2 - 1);
  const Point2 a{m.x - h.y * q, m.y + h.x * q};
  const Point2 b{m.x + h.y * q, m.y - h.x * q};
  const double sign = direction == 2 ? -1 : 1;  // G02: right of the chord; G03: left
  if (sign * Cross(start, end, a) > 0) {
    centre = a;
    return 2;
  }
  if (sign * Cross(start, end, b) > 0) {
    centre = b;
    return 1;
  }
  return 0;
}

bool IsShapeInsideArea(const Gm2DArea& area, const Gm2DEntity& shape) {
  if (area.Boundary.empty() || !HasBoundary(shape)) return false;
  return IsInside(Flatten(area), TestPoint(shape));
}

// Candidates keep the drawing's order, since a clear shape cuts only areas drawn before it.
void MergeClearShapes(Gm2DDrawing& drawing) {
  std::vector<Gm2DEntity*> candidates;
  for (int i = 1; i <= drawing.GetEntityCount(); ++i)
    if (IsCandidate(drawing.EntityAt(i))) candidates.push_back(drawing.EntityAt(i));
  std::vector<bool> taken(candidates.size(), false);
  // Only clear shapes after an area can become its holes: past the last of them no
  // area needs its boundary flattened.
  std::size_t clearEnd = 0;
  for (std::size_t b = 0; b < candidates.size(); ++b)
    if (candidates[b]->Polarity != 1) clearEnd = b + 1;
  // With dark, clear, dark, clearEnd is 2 and only the first area is flattened.
  for (std::size_t a = 0; a + 1 < clearEnd; ++a) {
    if (taken[a] || !candidates[a]->IsType(kGm2DArea) || candidates[a]->Polarity == 0) continue;
    auto& area = static_cast<Gm2DArea&>(*candidates[a]);
    if (area.Boundary.empty()) continue;
    // Flattened once, before holes are moved in, so every clear shape is tested against the same
    // boundary.
    const Loops loops = Flatten(area);
    std::vector<std::size_t> found;
    for (std::size_t b = a + 1; b < candidates.size(); ++b) {
      if (taken[b] || candidates[b]->Polarity == 1 || !HasBoundary(*candidates[b])) continue;
      if (IsInside(loops, TestPoint(*candidates[b]))) found.push_back(b);
    }
    // A clear shape inside another clear shape found here adds no hole of its own.
    std::vector<std::size_t> holes;
    for (const std::size_t b : found) {
      const bool nested = std::any_of(found.begin(), found.end(), [&](std::size_t other) {
        return other != b && candidates[other]->IsType(kGm2DArea) &&
               IsShapeInsideArea(static_cast<const Gm2DArea&>(*candidates[other]), *candidates[b]);
      });
      // A nested shape is not marked taken, so a later area may still claim it.
      if (!nested) holes.push_back(b);
    }
    int contour = 0;
    for (const std::size_t b : holes) {
      MoveInto(area, *candidates[b], ++contour);
      // Keeps the shape from becoming a hole of a second area, or from being treated as an area
      // itself.
      taken[b] = true;
    }
  }
}
