// Turning the artwork's primitives into triangles and outline edges. Each primitive
// becomes one counter-clockwise outline with clockwise holes on its own (overlapping
// primitives stay overlapping faces); only the cut-out masks are combined with it.
// Strokes get round caps and mitred joints, arcs are chains of chord strokes as close
// to the arc as the format asks of flattened curves; round shapes hold their circles'
// area and keep within a micrometre of them.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "import/gerber_shape.h"
#include "import/obj_gerber.h"
#include "model/host.h"
#include "model/huge_pages.h"
#include "model/polygon_boolean.h"
#include "model/orientation_predicate.h"
#include "model/polygon_triangulation.h"
#include "model/read_limits.h"
#include "model/pi.h"

namespace {

// A value above this in a region's arrays separates contours.
constexpr double kSeparatorLimit = 9e19;
// Holes are enlarged about their centre so that they do not share edges with the
// outline they lie in: by this factor, or so that no point moves further than
// kHoleShift (metres), whichever is less. A factor alone took 9 micrometres off each
// side of a ring of radius 90 mm.
constexpr double kHoleGrowth = 1.0001;
constexpr double kHoleShift = 1e-8;
// Joints whose directions have a cosine below this get round caps on both strokes.
constexpr double kSharpJointCosine = 0.1;
// Loops of at least this many points go through the triangulation, which drops the
// rounding dents of long loops before it lays a fan.
constexpr std::size_t kFanLoopLimit = 1000;
// The building tells how far it has come after this many primitives.
constexpr std::size_t kPrimitivesPerReport = 1024;

// Round shapes are polygons that hold the circle's area: polygons inscribed in it
// would lose 1.6 % (a 20-gon) to 2 % (a cap of 9 edges) of every pad and line end,
// copper missing on every board. Some vertices stay on the circle (where straight sides
// go on, and at the circle's left, right, top and bottom, so that the extent of the
// artwork stays exact); the others lie at r·f, a little outside. With equal angles
// `step` between vertices, the polygon's area is (sin(step)/2)·r²·(p1·f + p2·f²) when
// p1 of its edges join a vertex on the circle to one outside it and p2 join two outside
// ones; f makes that the area wanted (in units of r²).
double OutwardScale(int p1, int p2, double step, double area) {
  const double c = -2 * area / std::sin(step);
  return (-p1 + std::sqrt(p1 * p1 - 4.0 * p2 * c)) / (2.0 * p2);
}

// The most a round shape's polygon strays from its circle, in radii, when its `edges`
// edges span `sweep`, `onAndOff` of them join a vertex on the circle to one outside it
// and the rest join two outside it, the outside ones all so far out that the polygon
// holds `area` (in r²).
double RoundStray(int edges, double sweep, int onAndOff, double area) {
  const double s = sweep / edges, f = OutwardScale(onAndOff, edges - onAndOff, s, area);
  const double offOff = 1 - f * std::cos(s / 2);
  const double onOff = 1 - f * std::sin(s) / std::sqrt(1 + f * f - 2 * f * std::cos(s));
  return std::max({f - 1, offOff, onOff});
}

// The edges of a round shape's polygon: a multiple of `multiple`, at least `least`, and
// enough that no point of it lies more than a micrometre (lengths in metres) off its
// circle. Holding the circle's area, the polygon gives the copper its area whatever
// its number of edges; the micrometre keeps the copper where it lies.
int RoundEdges(double radius, double sweep, int multiple, int least, int onAndOff, double area) {
  constexpr double kStray = 1e-6;
  constexpr int kMostEdges = 65536;
  // A radius out of all measure (a damaged drawing file) asks for more edges than an
  // int counts, or for none that is a number: such a shape gets the most edges.
  const double wanted = std::ceil(sweep / std::sqrt(12 * kStray / std::max(radius, 1e-300)));
  const int needed = wanted < kMostEdges ? static_cast<int>(std::max(wanted, 0.0)) : kMostEdges;
  int n = std::max(least, (needed + multiple - 1) / multiple * multiple);
  n = std::min(n, kMostEdges);
  while (n < kMostEdges && RoundStray(n, sweep, onAndOff, area) * radius > kStray) n += multiple;
  return n;
}

// The sines and cosines of the directions k * step, k = 0 .. count - 1, with the
// outward scale of the vertices off the circle, worked out once for each number of
// edges (a layer may hold millions of pads of a few sizes).
struct RoundTable {
  std::vector<double> sin, cos;
  double scale = 1;
};

const RoundTable& RoundTableOf(int edges, double step, int onAndOff, int offAndOff, double area) {
  static thread_local std::map<std::pair<int, double>, RoundTable> tables;
  RoundTable& t = tables[{edges, step}];
  if (t.sin.empty()) {
    for (int k = 0; k <= edges; ++k) {
      t.sin.push_back(std::sin(k * step));
      t.cos.push_back(std::cos(k * step));
    }
    t.scale = OutwardScale(onAndOff, offAndOff, step, area);
  }
  return t;
}

using Transform = std::array<double, 16>;

// R(rotation) . T: the layer transform followed by the board-wide rotation.
Transform RotatedTransform(const Transform& t, double degrees) {
  const double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
  const Transform r = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  Transform out{};
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      double v = 0;
      for (int k = 0; k < 4; ++k) v += r[k * 4 + row] * t[col * 4 + k];
      out[col * 4 + row] = v;
    }
  return out;
}

struct Loop {
  CoordinateArray x, y;
  std::size_t size() const { return x.size(); }
  void Reserve(std::size_t n) {
    x.reserve(n);
    y.reserve(n);
  }
  void Add(double px, double py) {
    x.push_back(px);
    y.push_back(py);
  }
};

bool Finite(const Loop& loop) {
  for (std::size_t i = 0; i < loop.size(); ++i)
    if (!std::isfinite(loop.x[i]) || !std::isfinite(loop.y[i])) return false;
  return true;
}

// Whether a loop is the fan of triangles from its first vertex that the triangulation
// makes of it: no corner and no triangle of the fan turns clockwise. Most loops of
// artwork (pads, strokes) are; they are laid out here without a triangulation's
// arrays, a million flashes a million times.
bool IsConvexFan(const CoordinateArray& x, const CoordinateArray& y) {
  const std::size_t n = std::min(x.size(), y.size());
  if (n < 3) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t p = (i + n - 1) % n, q = (i + 1) % n;
    if (Orientation(x[p], y[p], x[i], y[i], x[q], y[q]) < 0) return false;
  }
  for (std::size_t i = 1; i + 1 < n; ++i)
    if (Orientation(x[0], y[0], x[i], y[i], x[i + 1], y[i + 1]) < 0) return false;
  return true;
}

// Builds the polygons of one layer's primitives into a geometry.
class PolygonBuilder {
 public:
  PolygonBuilder(const CObjGerber& art, const CoordinateSide& maskX, const CoordinateSide& maskY, ArtworkGeometry& out,
                 long long work)
      : art_(art), maskX_(maskX), maskY_(maskY), out_(out), faces_(art.WithFaces()) {
    work_.left = work;
  }

  // Whether the merges and triangulations spent the artwork's work; building stopped.
  bool WorkSpent() const { return work_.Spent(); }

  void Layer(int layer, const Transform& m) {
    layer_ = layer;
    m_ = m;
  }

  void Primitive(int i) {
    if (work_.Spent()) return;
    const CoordinateArray& x = art_.PrimX[i];
    const CoordinateArray& y = art_.PrimY[i];
    const double size = art_.PrimSize[i];
    if (x.size() != y.size()) return;
    switch (art_.PrimKind[i]) {
      case CObjGerber::kOval:
        if (x.size() != 2) LogTrace("artwork drawing: an oval with " + std::to_string(x.size()) + " points");
        if (x.size() >= 2) Oval(1, x[1] / 2, y[1] / 2, x[0], y[0]);
        break;
      case CObjGerber::kCircle:
        if (x.size() != 1) LogTrace("artwork drawing: a circle with " + std::to_string(x.size()) + " points");
        if (!x.empty()) Circle(HoleShade(size), size, size, x[0], y[0]);
        break;
      case CObjGerber::kPolyline:
        strokeShade_ = SlotShade(x, y, size / 2);
        Polyline(x, y, size / 2);
        strokeShade_ = 1;
        break;
      case CObjGerber::kArc:
        if (x.size() != 3) LogTrace("artwork drawing: an arc with " + std::to_string(x.size()) + " points");
        if (x.size() >= 3) Arc(x[0], y[0], x[2], x[1], y[1] - x[1], size);
        break;
      case CObjGerber::kRegion: Region(x, y); break;
      default: break;
    }
  }

 private:
  // The share of a hole's cross-section that copper fills: all of it for layer
  // artwork and filled holes, the plating ring otherwise.
  double HoleShade(double radius) const {
    if (art_.Type != 1 || art_.Filled != 0) return 1;
    const double q = radius, p = std::max(0.0, art_.Plating / art_.UnitScale);
    const double s = q - std::min(p, q);
    return q > 0 ? (q * q - s * s) / (q * q) : 1;
  }

  // The same for a slot of half width b along the path: the plating lines its walls,
  // a band of the plating's thickness along the path's length and round the ends.
  double SlotShade(const CoordinateArray& x, const CoordinateArray& y, double b) const {
    if (art_.Type != 1 || art_.Filled != 0 || !(b > 0)) return 1;
    double length = 0;
    for (std::size_t i = 1; i < x.size() && i < y.size(); ++i) length += std::hypot(x[i] - x[i - 1], y[i] - y[i - 1]);
    const double p = std::max(0.0, art_.Plating / art_.UnitScale), s = b - std::min(p, b);
    const double whole = 2 * b * length + kPi * b * b, bore = 2 * s * length + kPi * s * s;
    return whole > 0 ? (whole - bore) / whole : 1;
  }

  void Circle(double shade, double rx, double ry, double cx, double cy) {
    if (!(rx > 0) || !(ry > 0)) return;
    // The top, left, bottom and right vertices on the circle, the others outside it
    // so that the polygon holds the circle's area.
    const int n = Edges(std::max(rx, ry), 2 * kPi, 4, 20, 8, kPi);
    const RoundTable& t = RoundTableOf(n, 2 * kPi / n, 8, n - 8, kPi);
    Loop& loop = SingleLoop(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
      const double g = k % (n / 4) == 0 ? 1 : t.scale;
      loop.Add(cx - g * rx * t.sin[k], cy + g * ry * t.cos[k]);
    }
    AddPolygon(shade, single_);
  }

  void Oval(double shade, double a, double b, double cx, double cy) {
    if (!(a > 0) || !(b > 0)) return;
    Loop& loop = SingleLoop(0);
    AppendStadium(cx, cy, a, b, loop.x, loop.y, Edges(std::min(a, b), kPi, 2, 10, 4, kPi / 2));
    AddPolygon(shade, single_);
  }

  void Polyline(const CoordinateArray& x, const CoordinateArray& y, double w) {
    const std::size_t n = x.size();
    if (n == 0) return;
    if (n == 1) return Circle(strokeShade_, w, w, x[0], y[0]);
    // Turn at joint j (between strokes j and j + 1); 0 and sharp at a round joint.
    std::vector<double> turn(n, 0.0);
    std::vector<bool> sharp(n, false);
    for (std::size_t j = 0; j + 2 < n; ++j) {
      double d1x = x[j + 1] - x[j], d1y = y[j + 1] - y[j];
      double d2x = x[j + 2] - x[j + 1], d2y = y[j + 2] - y[j + 1];
      const double l1 = std::hypot(d1x, d1y), l2 = std::hypot(d2x, d2y);
      if (l1 > 0) d1x /= l1, d1y /= l1;
      if (l2 > 0) d2x /= l2, d2y /= l2;
      const double c = d1x * d2x + d1y * d2y;
      if (c < kSharpJointCosine) {
        sharp[j] = true;
      } else {
        turn[j] = std::atan2(d1x * d2y - d1y * d2x, c);
      }
    }
    for (std::size_t j = 0; j + 1 < n; ++j) {
      const bool first = j == 0, last = j + 2 == n;
      const bool roundStart = first || sharp[j - 1];
      const bool roundEnd = last || sharp[j];
      const double g = first ? 0 : -turn[j - 1] / 2;
      const double h = last ? 0 : turn[j] / 2;
      Stroke(w, x[j], y[j], x[j + 1], y[j + 1], roundStart, roundEnd, g, h);
    }
  }

  void Arc(double cx, double cy, double r, double a0, double sweep, double width) {
    if (!(r > 0) || !std::isfinite(sweep) || !std::isfinite(a0)) return;
    // Chords that stray from the arc by at most a micrometre and 0.1 % of its radius,
    // whatever its sweep: wider ones put the copper of a large arc off its path (0.19 mm
    // at a radius of 150 mm) and short of its length.
    const int m = allowance_.Allowed(ChordsForArc(r, sweep));
    const double s = sweep / m, b = std::min(width / 2, 0.99 * r);
    double pointX = NAN, pointY = NAN;  // where the last chord of no length lay
    for (int k = 0; k < m; ++k) {
      const double t0 = a0 + k * s, t1 = a0 + (k + 1) * s;
      const double x1 = cx + r * std::cos(t0), y1 = cy + r * std::sin(t0);
      const double x2 = cx + r * std::cos(t1), y2 = cy + r * std::sin(t1);
      // Chords that round to one point (an arc lying far off the origin against its
      // radius) are one circle there, not one each.
      if (x1 == x2 && y1 == y2) {
        if (x1 == pointX && y1 == pointY) continue;
        pointX = x1, pointY = y1;
      }
      const bool first = k == 0, last = k == m - 1;
      Stroke(b, x1, y1, x2, y2, first, last, first ? 0 : -s / 2, last ? 0 : s / 2);
    }
  }

  // One straight stroke of half width b from P1 to P2; g and h turn its square ends
  // so that neighbouring strokes meet on the bisector of their joint.
  void Stroke(double b, double x1, double y1, double x2, double y2, bool roundStart, bool roundEnd, double g,
              double h) {
    const double length = std::hypot(x2 - x1, y2 - y1);
    if (!(b > 0)) return;
    if (!(length > 0)) return Circle(strokeShade_, b, b, x1, y1);
    const double dx = (x2 - x1) / length, dy = (y2 - y1) / length;
    const double phi = std::atan2(dy, dx);
    const double nx = -dy, ny = dx;
    const double gs = roundStart ? 0 : g, he = roundEnd ? 0 : h;
    const bool longStroke =
        length > b * std::tan(-gs) + b * std::tan(he) || length > b * std::tan(-he) + b * std::tan(gs);
    // Half a circle of m edges whose ends stay on the stroke's sides and whose middle
    // (the extent) stays on the circle.
    // A stroke without a round end draws no cap and spends none of the allowance.
    const int m = roundStart || roundEnd ? Edges(b, kPi, 2, 10, 4, kPi / 2) : 10;
    const RoundTable& cap = RoundTableOf(m, kPi / m, 4, m - 4, kPi / 2);
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    // The cap's point k: at angle phi + k pi / m, on the circle at the ends.
    const auto capX = [&](int k) { return sinPhi * cap.cos[k] + cosPhi * cap.sin[k]; };
    const auto capY = [&](int k) { return cosPhi * cap.cos[k] - sinPhi * cap.sin[k]; };
    Loop& loop = SingleLoop(2 * static_cast<std::size_t>(m) + 2);
    if (roundStart) {
      for (int k = 0; k <= m; ++k) {
        const double r = k % (m / 2) == 0 ? b : cap.scale * b;
        loop.Add(x1 - r * capX(k), y1 + r * capY(k));
      }
    } else {
      const double a = b * std::tan(g);
      const double a0 = longStroke && g < 0 ? 0 : a, a1 = longStroke && g > 0 ? 0 : a;
      loop.Add(x1 - a0 * dx + b * nx, y1 - a0 * dy + b * ny);
      loop.Add(x1 + a1 * dx - b * nx, y1 + a1 * dy - b * ny);
    }
    if (roundEnd) {
      for (int k = 0; k <= m; ++k) {
        const double r = k % (m / 2) == 0 ? b : cap.scale * b;
        loop.Add(x2 + r * capX(k), y2 - r * capY(k));
      }
    } else {
      const double e = b * std::tan(h);
      const double e0 = longStroke && h < 0 ? 0 : e, e1 = longStroke && h > 0 ? 0 : e;
      loop.Add(x2 + e0 * dx - b * nx, y2 + e0 * dy - b * ny);
      loop.Add(x2 - e1 * dx + b * nx, y2 - e1 * dy + b * ny);
    }
    AddPolygon(strokeShade_, single_);
  }

  int Edges(double radius, double sweep, int multiple, int least, int onAndOff, double area) {
    return allowance_.Allowed(RoundEdges(radius, sweep, multiple, least, onAndOff, area), multiple);
  }

  // Contours split at the separators; a slit out and back (A, B, A) loses B and the
  // repeated A. The first contour is the outline, the others holes.
  void Region(const CoordinateArray& x, const CoordinateArray& y) {
    std::vector<Loop> contours(1);
    contours[0].Reserve(x.size());  // most regions are one contour
    for (std::size_t i = 0; i < x.size(); ++i) {
      if (x[i] > kSeparatorLimit) {
        if (i + 1 < x.size() && !(x[i + 1] > kSeparatorLimit) && contours.back().size() > 0) contours.emplace_back();
        continue;
      }
      contours.back().Add(x[i], y[i]);
    }
    for (Loop& c : contours) RemoveSpikes(c);
    AddPolygon(1, contours);
  }

  static void RemoveSpikes(Loop& c) {
    const std::size_t n = c.size();
    if (n < 3) return;
    std::vector<bool> remove(n, false);
    auto same = [&](std::size_t a, std::size_t b) { return c.x[a] == c.x[b] && c.y[a] == c.y[b]; };
    for (std::size_t m = 0; m < n;) {
      const std::size_t m1 = (m + 1) % n, m2 = (m + 2) % n;
      if (same(m2, m) && !same(m1, m)) {
        remove[m1] = remove[m2] = true;
        m += 3;
      } else {
        ++m;
      }
    }
    Loop kept;
    for (std::size_t i = 0; i < n; ++i)
      if (!remove[i]) kept.Add(c.x[i], c.y[i]);
    c = std::move(kept);
  }

  // The list of one empty loop that pads and strokes are laid out in, its arrays kept
  // from one to the next (millions of pads would take and free them millions of times).
  Loop& SingleLoop(std::size_t points) {
    single_.resize(1);
    Loop& loop = single_[0];
    loop.x.clear();
    loop.y.clear();
    loop.Reserve(points);
    return loop;
  }

  // The first loop is the outline, the others holes in it (their points may be taken).
  void AddPolygon(double shade, std::vector<Loop>& loops) {
    if (loops.empty() || loops[0].size() < 3 || !Finite(loops[0])) return;
    Loop& outer = loops[0];
    const int orientation = PolygonOrientation(outer.x, outer.y);
    if (orientation == kOrientationDegenerate) return;
    if (orientation == kOrientationHole) ReverseLoop(outer.x, outer.y);
    // A pad or a stroke: one loop, nothing to cut it.
    if (loops.size() == 1 && maskX_.empty() && OutlineAlone(outer.x, outer.y)) {
      AddFan(shade, outer.x, outer.y);
      return;
    }
    PolygonSet set;
    set.x.push_back(std::move(outer.x));
    set.y.push_back(std::move(outer.y));
    for (std::size_t k = 0; k < maskX_.size(); ++k) {
      const int pair = ClassifyPolygonPair(set.x[0], set.y[0], maskX_[k], maskY_[k]);
      if (pair == kPairFirstInside) return;
      if (pair != kPairApart) set.AddLoop(maskX_[k], maskY_[k]);
    }
    for (std::size_t h = 1; h < loops.size(); ++h) {
      Loop& hole = loops[h];
      if (hole.size() < 3 || !Finite(hole)) continue;
      double cx = 0, cy = 0;
      for (std::size_t i = 0; i < hole.size(); ++i) cx += hole.x[i], cy += hole.y[i];
      cx /= hole.size(), cy /= hole.size();
      double reach = 0;
      for (std::size_t i = 0; i < hole.size(); ++i) reach = std::max(reach, std::hypot(hole.x[i] - cx, hole.y[i] - cy));
      const double growth = reach > 0 ? std::min(kHoleGrowth, 1 + kHoleShift / reach) : 1;
      for (std::size_t i = 0; i < hole.size(); ++i) {
        hole.x[i] = cx + growth * (hole.x[i] - cx);
        hole.y[i] = cy + growth * (hole.y[i] - cy);
      }
      if (PolygonOrientation(hole.x, hole.y) == kOrientationOutline) ReverseLoop(hole.x, hole.y);
      set.x.push_back(std::move(hole.x));
      set.y.push_back(std::move(hole.y));
    }
    if (set.LoopCount() > 1) MergePolygonSet(set.x, set.y, &work_);
    if (work_.Spent()) return;
    // One loop alone: its outline, and the triangles only when they are drawn.
    if (set.LoopCount() == 1 && OutlineAlone(set.x[0], set.y[0])) {
      AddFan(shade, set.x[0], set.y[0]);
      return;
    }
    TriangulationList triangulations;
    std::vector<std::vector<std::size_t>> loopsOf;
    TriangulatePolygonSet(set.x, set.y, triangulations, &loopsOf, &work_);
    if (work_.Spent()) return;
    // Every point is one vertex, which the edges of its loop and the faces share.
    std::vector<int> firstVertex(set.LoopCount(), 0);
    BeginPiece(shade);
    for (std::size_t l = 0; l < set.LoopCount(); ++l) {
      const std::size_t n = std::min(set.x[l].size(), set.y[l].size());
      firstVertex[l] = out_.VertexCount();
      if (n == 0) continue;
      for (std::size_t k = 0; k < n; ++k) Vertex(set.x[l][k], set.y[l][k]);
      AddLoop(firstVertex[l], static_cast<int>(n));
    }
    std::vector<int> vertexOfNode;
    for (std::size_t i = 0; i < triangulations.size() && i < loopsOf.size(); ++i) {
      const std::vector<int>& t = triangulations[i].Triangles();
      if (t.empty()) continue;
      // The nodes are the points of the loops taken, one loop after the other.
      vertexOfNode.clear();
      for (const std::size_t l : loopsOf[i]) {
        if (l >= set.LoopCount()) continue;
        const int n = static_cast<int>(std::min(set.x[l].size(), set.y[l].size()));
        for (int k = 0; k < n; ++k) vertexOfNode.push_back(firstVertex[l] + k);
      }
      const CDivideTria& tria = triangulations[i];
      if (static_cast<int>(vertexOfNode.size()) > tria.NodeCount()) continue;
      // Points the triangulation added (where it had to cut the loops into slabs).
      for (int k = static_cast<int>(vertexOfNode.size()); k < tria.NodeCount(); ++k)
        vertexOfNode.push_back(Vertex(tria.NodeX()[k], tria.NodeY()[k]));
      for (std::size_t k = 0; k + 2 < t.size(); k += 3) {
        out_.FaceShade.push_back(shade);
        out_.FaceLayer.push_back(layer_);
        for (int c = 0; c < 3; ++c) out_.FaceIndex.push_back(vertexOfNode[t[k + c]]);
      }
    }
  }

  // Whether a loop alone is laid out by AddFan: when no triangles are wanted, or when
  // they are the fan the triangulation would make.
  bool OutlineAlone(const CoordinateArray& x, const CoordinateArray& y) const {
    return !faces_ || (x.size() < kFanLoopLimit && IsConvexFan(x, y));
  }

  // A convex loop: its vertices, its edges and the fan of triangles from its first
  // vertex; any loop when no triangles are wanted.
  void AddFan(double shade, const CoordinateArray& x, const CoordinateArray& y) {
    const int n = static_cast<int>(x.size());
    const int first = out_.VertexCount();
    for (int k = 0; k < n; ++k) Vertex(x[k], y[k]);
    BeginPiece(shade);
    AddLoop(first, n);
    for (int k = 1; faces_ && k + 1 < n; ++k) {
      out_.FaceShade.push_back(shade);
      out_.FaceLayer.push_back(layer_);
      out_.FaceIndex.push_back(first);
      out_.FaceIndex.push_back(first + k);
      out_.FaceIndex.push_back(first + k + 1);
    }
  }

  // Board artwork's holes carry their own shades into the coverage: each polygon is a
  // piece of its shade, its loops marked with it.
  void BeginPiece(double shade) {
    if (pieces_) out_.PieceShade.push_back(shade);
  }
  void AddLoop(int first, int size) {
    out_.AddLoop(layer_, first, size);
    if (pieces_) out_.LoopPiece.push_back(static_cast<int>(out_.PieceShade.size()) - 1);
  }

  int Vertex(double x, double y) {
    const double s = art_.UnitScale;
    return out_.AddVertex((x * m_[0] + y * m_[4] + m_[12]) * s, (x * m_[1] + y * m_[5] + m_[13]) * s,
                          (x * m_[2] + y * m_[6] + m_[14]) * s);
  }

  const CObjGerber& art_;
  const CoordinateSide& maskX_;
  const CoordinateSide& maskY_;
  ArtworkGeometry& out_;
  int layer_ = 0;
  Transform m_{};
  bool faces_;
  bool pieces_ = art_.Type == 1;
  std::vector<Loop> single_;
  double strokeShade_ = 1;  // the copper share of the strokes being laid out
  EdgeAllowance allowance_;
  WorkBudget work_;  // of the merges and triangulations
};

}  // namespace

int EdgeAllowance::Allowed(int wanted, int multiple) {
  if (wanted <= kPlainEdges) return wanted;
  const long long beyond = std::min<long long>(wanted - kPlainEdges, spare_);
  spare_ -= beyond;
  return kPlainEdges + static_cast<int>(beyond) / multiple * multiple;
}

void AppendStadium(double cx, double cy, double a, double b, CoordinateArray& x, CoordinateArray& y, int mostEdges) {
  // Half circles of m edges (m even) whose ends (on the straight sides) and middle (the
  // extent) stay on the circle, the others outside it so that each holds its area.
  const double r = std::min(a, b);
  int m = RoundEdges(r, kPi, 2, 10, 4, kPi / 2);
  if (mostEdges > 0) m = std::min(m, mostEdges);
  const RoundTable& t = RoundTableOf(m, kPi / m, 4, m - 4, kPi / 2);
  const auto scale = [&](int k) { return k % (m / 2) == 0 ? 1.0 : t.scale; };
  const auto add = [&](double px, double py) { x.push_back(px), y.push_back(py); };
  x.reserve(x.size() + 2 * static_cast<std::size_t>(m) + 2);
  y.reserve(y.size() + 2 * static_cast<std::size_t>(m) + 2);
  if (a > b) {
    const double e = a - b;
    for (int k = 0; k <= m; ++k) add(cx - e - scale(k) * b * t.sin[k], cy + scale(k) * b * t.cos[k]);
    // The right half circle: angles pi .. 2 pi, sin and cos of pi + u negated.
    for (int k = 0; k <= m; ++k) add(cx + e + scale(k) * b * t.sin[k], cy - scale(k) * b * t.cos[k]);
  } else {
    const double e = b - a;
    for (int k = 0; k <= m; ++k) add(cx + scale(k) * a * t.cos[k], cy + e + scale(k) * a * t.sin[k]);
    for (int k = 0; k <= m; ++k) add(cx - scale(k) * a * t.cos[k], cy - e - scale(k) * a * t.sin[k]);
  }
}

int ArtworkGeometry::AddVertex(double x, double y, double z) {
  if (VertexZ.empty() && z != 0) VertexZ.assign(VertexX.size(), 0.0);
  if (!VertexZ.empty()) VertexZ.push_back(z);
  VertexX.push_back(x);
  VertexY.push_back(y);
  return static_cast<int>(VertexX.size()) - 1;
}

void ArtworkGeometry::AddLoop(int layer, int first, int size) {
  LoopLayer.push_back(layer);
  LoopFirst.push_back(first);
  LoopSize.push_back(size);
}

int ArtworkGeometry::EdgeCount() const {
  int n = 0;
  for (const int size : LoopSize) n += size;
  return n;
}

void ArtworkGeometry::UpdateBounds() {
  XMin = YMin = 1e20;
  XMax = YMax = -1e20;
  for (std::size_t i = 0; i < VertexX.size(); ++i) {
    XMin = std::min(XMin, VertexX[i]);
    XMax = std::max(XMax, VertexX[i]);
    YMin = std::min(YMin, VertexY[i]);
    YMax = std::max(YMax, VertexY[i]);
  }
}

bool CObjGerber::WithFaces() const { return Type == 1 || GetArtworkImportState().DisplayFaces; }

// About how many vertices, loops and faces the polygons of the primitives take (a
// round-capped stroke, circle or oval is a loop of 20-22 points; a region one of its
// points), so that the arrays are sized once instead of growing through copies.
void ArtworkGeometry::ReserveFor(const std::vector<int>& kinds, const CoordinateSide& xs, bool faces) {
  std::size_t loopPoints = 0, loops = 0;
  for (std::size_t i = 0; i < kinds.size() && i < xs.size(); ++i) {
    const std::size_t n = xs[i].size();
    switch (kinds[i]) {
      case CObjGerber::kPolyline:
        loopPoints += 20 * std::max<std::size_t>(n, 2) - 20;
        loops += std::max<std::size_t>(n, 2) - 1;
        break;
      case CObjGerber::kArc:  // a few chords
        loopPoints += 20 * 6;
        loops += 6;
        break;
      case CObjGerber::kRegion:
        loopPoints += n;
        ++loops;
        break;
      default:
        loopPoints += 22;
        ++loops;
        break;
    }
  }
  // A loop of p points: p vertices, which its edges and faces share, about p - 2 faces.
  ReserveInHugePages(VertexX, loopPoints);
  ReserveInHugePages(VertexY, loopPoints);
  ReserveInHugePages(LoopLayer, loops);
  ReserveInHugePages(LoopFirst, loops);
  ReserveInHugePages(LoopSize, loops);
  if (!faces) return;
  ReserveInHugePages(FaceShade, loopPoints);
  ReserveInHugePages(FaceLayer, loopPoints);
  ReserveInHugePages(FaceIndex, 3 * loopPoints);
}

bool CObjGerber::BuildPolygons(double rotation, const CoordinateSide& maskX, const CoordinateSide& maskY,
                               ArtworkGeometry& out, const ImportProgress& progress) const {
  out.Clear();
  out.ReserveFor(PrimKind, PrimX, WithFaces());
  const std::size_t primitives = std::min({PrimKind.size(), PrimSize.size(), PrimX.size(), PrimY.size()});
  // The work grows with the artwork, so that a board of millions of points is never
  // refused, while a small file piling its outlines up is.
  long long points = static_cast<long long>(primitives);
  for (const CoordinateArray& x : PrimX) points += static_cast<long long>(x.size());
  PolygonBuilder builder(*this, maskX, maskY, out, BuildWorkBase + kArtworkWorkPerPoint * points);
  for (std::size_t i = 0; i < LayerIds.size() && i < LayerFirstPrim.size(); ++i) {
    const Transform identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    builder.Layer(static_cast<int>(i),
                  RotatedTransform(i < LayerTransforms.size() ? LayerTransforms[i] : identity, rotation));
    const std::size_t first = std::max(LayerFirstPrim[i], 0);
    const std::size_t end = i + 1 < LayerFirstPrim.size()
                                ? std::min<std::size_t>(std::max(LayerFirstPrim[i + 1], 0), primitives)
                                : primitives;
    for (std::size_t p = first; p < end; ++p) {
      if (p % kPrimitivesPerReport == 0 && !progress.Report(ImportStep::Building, static_cast<double>(p) / primitives))
        return true;
      builder.Primitive(static_cast<int>(p));
    }
  }
  out.UpdateBounds();
  return !builder.WorkSpent();
}
