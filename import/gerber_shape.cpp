// Combining shapes by vertical slabs: the plane is cut at every vertex and every
// crossing of two edges, so that inside one slab no edges cross and each stretch
// between two neighbouring edges is wholly copper or wholly bare. The copper
// stretches of all slabs are then walked round into outlines and holes.
#include "import/gerber_shape.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "model/loop_crossing.h"
#include "model/pi.h"

namespace {

// Points on a circle's polygon.
constexpr int kCirclePoints = 128;
// Pairs of edges compared, and edges walked through slabs, beyond which one shape is
// given up (a few seconds of work), and crossings of edges beyond which likewise.
constexpr std::size_t kMaxWork = 50'000'000;
constexpr std::size_t kMaxCrossings = 100'000;

struct Edge {
  double x1, y1, x2, y2;  // x1 < x2
  int layer;
  int winding;  // +1 when the loop runs towards +x along it, else -1
};

double YAt(const Edge& e, double x) {
  if (x <= e.x1) return e.y1;
  if (x >= e.x2) return e.y2;
  return e.y1 + (e.y2 - e.y1) * (x - e.x1) / (e.x2 - e.x1);
}

// The x of the crossing of two edges strictly inside both x ranges; false when
// they do not cross there.
bool CrossingX(const Edge& a, const Edge& b, double& x) {
  const double lo = std::max(a.x1, b.x1), hi = std::min(a.x2, b.x2);
  if (!(lo < hi)) return false;
  const double da = YAt(a, lo) - YAt(b, lo), db = YAt(a, hi) - YAt(b, hi);
  if (!((da < 0 && db > 0) || (da > 0 && db < 0))) return false;
  x = lo + (hi - lo) * da / (da - db);
  return x > lo && x < hi;
}

std::vector<Edge> EdgesOf(const std::vector<ShapeLayer>& layers) {
  std::vector<Edge> edges;
  for (std::size_t l = 0; l < layers.size(); ++l)
    for (const ShapeLoop& loop : layers[l].loops)
      for (std::size_t i = 0; i < loop.size(); ++i) {
        const ShapePoint& p = loop[i];
        const ShapePoint& q = loop[(i + 1) % loop.size()];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) || !std::isfinite(q.y)) continue;
        if (p.x == q.x) continue;  // a vertical edge lies on a slab's side
        if (p.x < q.x) edges.push_back({p.x, p.y, q.x, q.y, static_cast<int>(l), 1});
        else edges.push_back({q.x, q.y, p.x, p.y, static_cast<int>(l), -1});
      }
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.x1 < b.x1; });
  return edges;
}

// One stretch of copper in a slab: its lower and upper edge at the slab's two sides.
struct Run {
  double yLeftLow, yRightLow, yLeftHigh, yRightHigh;
};

struct PointKey {
  double x, y;
  bool operator<(const PointKey& o) const { return x < o.x || (x == o.x && y < o.y); }
};

struct Segment {
  ShapePoint from, to;
};

// Removes points within `near` of the one before (slab sides an ulp apart leave such
// pairs) and points that lie on the straight line of their neighbours.
ShapeLoop Simplified(const ShapeLoop& loop, double near) {
  ShapeLoop out;
  for (const ShapePoint& p : loop)
    if (out.empty() || std::fabs(p.x - out.back().x) > near || std::fabs(p.y - out.back().y) > near) out.push_back(p);
  while (out.size() > 1 && std::fabs(out.front().x - out.back().x) <= near &&
         std::fabs(out.front().y - out.back().y) <= near)
    out.pop_back();
  // A point within `near` of the straight line from the point kept before it to the
  // one after it, and between them, goes.
  for (bool changed = true; changed && out.size() >= 3;) {
    changed = false;
    ShapeLoop kept;
    const std::size_t n = out.size();
    for (std::size_t i = 0; i < n; ++i) {
      const ShapePoint& a = kept.empty() ? out[n - 1] : kept.back();
      const ShapePoint& b = out[i];
      const ShapePoint& c = out[(i + 1) % n];
      const double ux = b.x - a.x, uy = b.y - a.y;
      const double wx = c.x - a.x, wy = c.y - a.y, w = std::hypot(wx, wy);
      if (w > 0 && std::fabs(wx * uy - wy * ux) <= near * w && ux * wx + uy * wy >= 0 &&
          (c.x - b.x) * wx + (c.y - b.y) * wy >= 0) {
        changed = true;
        continue;
      }
      kept.push_back(b);
    }
    out = std::move(kept);
  }
  return out;
}

// Whether the point lies inside the loop (crossing count).
bool Inside(const ShapeLoop& loop, double x, double y) {
  bool in = false;
  for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const ShapePoint& a = loop[i];
    const ShapePoint& b = loop[j];
    if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
  }
  return in;
}

}  // namespace

double LoopDoubleArea(const ShapeLoop& loop) {
  double sum = 0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const ShapePoint& p = loop[i];
    const ShapePoint& q = loop[(i + 1) % loop.size()];
    sum += p.x * q.y - q.x * p.y;
  }
  return sum;
}

ShapeLoop CircleLoop(double cx, double cy, double r) {
  ShapeLoop loop;
  loop.reserve(kCirclePoints);
  for (int k = 0; k < kCirclePoints; ++k) {
    const double t = k * 2 * kPi / kCirclePoints;
    loop.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
  }
  return loop;
}

ShapeLoop ConvexHull(std::vector<ShapePoint> points) {
  std::sort(points.begin(), points.end(),
            [](const ShapePoint& a, const ShapePoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  points.erase(std::unique(points.begin(), points.end(),
                           [](const ShapePoint& a, const ShapePoint& b) { return a.x == b.x && a.y == b.y; }),
               points.end());
  if (points.size() < 3) return points;
  const auto turn = [](const ShapePoint& o, const ShapePoint& a, const ShapePoint& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  ShapeLoop hull(2 * points.size());
  std::size_t k = 0;
  for (const ShapePoint& p : points) {
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  hull.resize(k - 1);
  return hull;
}

namespace {

// The work one call may do: its own bound, or what the file has left when less.
std::size_t WorkLimit(const ShapeWork* work) { return work ? std::min(kMaxWork, work->left) : kMaxWork; }

void TakeWork(ShapeWork* work, std::size_t done) {
  if (work) work->left -= std::min(work->left, done);
}

}  // namespace

bool LoopsCrossThemselves(const std::vector<ShapeLoop>& loops, ShapePoint* where, bool* complete, ShapeWork* budget) {
  CoordinateSide xs(loops.size()), ys(loops.size());
  for (std::size_t l = 0; l < loops.size(); ++l) {
    xs[l].reserve(loops[l].size());
    ys[l].reserve(loops[l].size());
    for (const ShapePoint& p : loops[l]) xs[l].push_back(p.x), ys[l].push_back(p.y);
  }
  LoopCrossingSearch search;
  search.workLimit = WorkLimit(budget);
  const bool crosses = LoopsCross(xs, ys, search);
  TakeWork(budget, search.work);
  if (complete) *complete = search.complete;
  if (crosses && where) *where = ShapePoint{search.whereX, search.whereY};
  return crosses;
}

namespace {

// The work of cutting the plane into slabs across the given axis (0 for x, 1 for y):
// the pairs of edges whose spans along it overlap, and the slab sides inside each
// edge's span. Edges that all span the plane one way (a pour's outline zigzagging
// across it) cost the square of their number that way and little the other.
double SlabWork(const std::vector<ShapeLayer>& layers, int axis) {
  std::vector<std::pair<double, double>> spans;
  std::vector<double> sides;
  for (const ShapeLayer& layer : layers)
    for (const ShapeLoop& loop : layer.loops)
      for (std::size_t i = 0; i < loop.size(); ++i) {
        const ShapePoint& p = loop[i];
        const ShapePoint& q = loop[(i + 1) % loop.size()];
        const double a = axis == 0 ? p.x : p.y, b = axis == 0 ? q.x : q.y;
        if (!(a != b) || !std::isfinite(a) || !std::isfinite(b)) continue;
        spans.push_back({std::min(a, b), std::max(a, b)});
        sides.push_back(a);
      }
  std::sort(sides.begin(), sides.end());
  sides.erase(std::unique(sides.begin(), sides.end()), sides.end());
  std::vector<double> starts;
  starts.reserve(spans.size());
  for (const auto& span : spans) starts.push_back(span.first);
  std::sort(starts.begin(), starts.end());
  double work = 0;
  for (const auto& [lo, hi] : spans) {
    work += static_cast<double>(std::lower_bound(starts.begin(), starts.end(), hi) -
                                std::upper_bound(starts.begin(), starts.end(), lo));
    work += static_cast<double>(std::lower_bound(sides.begin(), sides.end(), hi) -
                                std::upper_bound(sides.begin(), sides.end(), lo));
  }
  return work;
}

ShapeLoop Transposed(const ShapeLoop& loop) {
  ShapeLoop out;
  out.reserve(loop.size());
  for (const ShapePoint& p : loop) out.push_back({p.y, p.x});
  return out;
}

// Back from x and y swapped, which turned every loop the other way round.
ShapeLoop TransposedBack(const ShapeLoop& loop) {
  ShapeLoop out;
  out.reserve(loop.size());
  for (auto it = loop.rbegin(); it != loop.rend(); ++it) out.push_back({it->y, it->x});
  return out;
}

std::vector<ShapePiece> CombineInSlabs(const std::vector<ShapeLayer>& layers, bool* complete, ShapeWork* budget);

}  // namespace

// The slabs are cut across whichever axis costs less work: a shape whose edges span the
// plane along x is cut along y. Where that cut leaves a boundary it cannot walk round
// (edges a hair apart), the other axis is tried.
std::vector<ShapePiece> CombineLayers(const std::vector<ShapeLayer>& layers, bool* complete, ShapeWork* budget) {
  const bool alongY = SlabWork(layers, 1) < SlabWork(layers, 0);
  const auto cut = [&](bool transposed, bool* done) {
    if (!transposed) return CombineInSlabs(layers, done, budget);
    std::vector<ShapeLayer> swapped = layers;
    for (ShapeLayer& layer : swapped)
      for (ShapeLoop& loop : layer.loops) loop = Transposed(loop);
    std::vector<ShapePiece> pieces = CombineInSlabs(swapped, done, budget);
    for (ShapePiece& piece : pieces) {
      piece.outline = TransposedBack(piece.outline);
      for (ShapeLoop& hole : piece.holes) hole = TransposedBack(hole);
    }
    return pieces;
  };
  bool done = true;
  std::vector<ShapePiece> pieces = cut(alongY, &done);
  if (!done && (!budget || budget->left > 0)) pieces = cut(!alongY, &done);
  if (complete) *complete = done;
  return pieces;
}

namespace {

std::vector<ShapePiece> CombineInSlabs(const std::vector<ShapeLayer>& layers, bool* complete, ShapeWork* budget) {
  if (complete) *complete = true;
  std::size_t work = 0, crossings = 0;
  const std::size_t limit = WorkLimit(budget);
  const auto giveUp = [&] {
    TakeWork(budget, work);
    if (complete) *complete = false;
    return std::vector<ShapePiece>();
  };
  const std::vector<Edge> edges = EdgesOf(layers);
  // Slab sides: every end point and every crossing.
  std::vector<double> xs;
  xs.reserve(2 * edges.size());
  for (const Edge& e : edges) {
    xs.push_back(e.x1);
    xs.push_back(e.x2);
  }
  for (std::size_t i = 0; i < edges.size(); ++i)
    for (std::size_t j = i + 1; j < edges.size() && edges[j].x1 < edges[i].x2; ++j) {
      if (++work > limit) return giveUp();
      double x;
      if (CrossingX(edges[i], edges[j], x)) {
        xs.push_back(x);
        if (++crossings > kMaxCrossings) return giveUp();
      }
    }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  // Points nearer than a billionth of the shape's size are one point (below).
  double extent = xs.empty() ? 0 : xs.back() - xs.front();
  for (const Edge& e : edges) extent = std::max({extent, std::fabs(e.y1), std::fabs(e.y2)});
  const double near = 1e-9 * extent;
  // Slab sides nearer than that (ends of edges worked out along different paths) are
  // one side: a slab of no width would leave boundary pieces whose ends are one point,
  // which break the walk round the outline. The later side is kept, so that every edge
  // starting at either is in the slab after it.
  std::size_t kept = 0;
  for (const double x : xs) {
    if (kept > 0 && x - xs[kept - 1] <= near) xs[kept - 1] = x;
    else xs[kept++] = x;
  }
  xs.resize(kept);

  // The layers a point lies inside, kept in order as the walk up a slab crosses their
  // edges: the topmost dark or clear one decides, toggles above it invert.
  std::vector<int> count(layers.size(), 0);
  std::set<int> inside;
  const auto covered = [&] {
    bool flip = false;
    for (auto it = inside.rbegin(); it != inside.rend(); ++it) {
      const ShapeLayer::Exposure e = layers[static_cast<std::size_t>(*it)].exposure;
      if (e == ShapeLayer::kToggle) {
        flip = !flip;
        continue;
      }
      return (e == ShapeLayer::kDark) != flip;
    }
    return flip;
  };
  const auto cross = [&](int layer, int change) {
    const ShapeLayer& l = layers[static_cast<std::size_t>(layer)];
    count[static_cast<std::size_t>(layer)] += l.nonzero ? change : 1;
    const int c = count[static_cast<std::size_t>(layer)];
    if (l.nonzero ? c != 0 : (c & 1) != 0) inside.insert(layer);
    else inside.erase(layer);
  };

  // The copper runs of each slab (slab s lies between xs[s] and xs[s + 1]).
  std::vector<std::vector<Run>> runs(xs.empty() ? 0 : xs.size() - 1);
  std::vector<const Edge*> active;
  std::size_t next = 0;
  for (std::size_t s = 0; s + 1 < xs.size(); ++s) {
    const double xa = xs[s], xb = xs[s + 1], xm = (xa + xb) / 2;
    active.erase(std::remove_if(active.begin(), active.end(), [&](const Edge* e) { return e->x2 <= xa; }),
                 active.end());
    while (next < edges.size() && edges[next].x1 <= xa) {
      if (edges[next].x2 > xa) active.push_back(&edges[next]);
      ++next;
    }
    work += 2 * active.size() + 1;
    if (work > limit) return giveUp();
    std::vector<std::pair<double, const Edge*>> order;
    order.reserve(active.size());
    for (const Edge* e : active) order.push_back({YAt(*e, xm), e});
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [y, e] : order) count[static_cast<std::size_t>(e->layer)] = 0;
    inside.clear();
    const Edge* low = nullptr;
    for (const auto& [y, e] : order) {
      const bool before = covered();
      cross(e->layer, e->winding);
      const bool after = covered();
      if (!before && after) {
        low = e;
      } else if (before && !after && low) {
        const Run run{YAt(*low, xa), YAt(*low, xb), YAt(*e, xa), YAt(*e, xb)};
        if (run.yLeftHigh > run.yLeftLow || run.yRightHigh > run.yRightLow) runs[s].push_back(run);
        low = nullptr;
      }
    }
  }

  // The boundary: the lower and upper edges of the runs, and on every slab side the
  // stretches that are copper on one side only. Copper lies left of each segment.
  std::vector<Segment> segments;
  for (std::size_t s = 0; s < runs.size(); ++s)
    for (const Run& r : runs[s]) {
      segments.push_back({{xs[s], r.yLeftLow}, {xs[s + 1], r.yRightLow}});
      segments.push_back({{xs[s + 1], r.yRightHigh}, {xs[s], r.yLeftHigh}});
    }
  for (std::size_t k = 0; k < xs.size(); ++k) {
    std::vector<std::pair<double, int>> events;  // y, change: +-1 left, +-2 right
    if (k > 0)
      for (const Run& r : runs[k - 1]) {
        events.push_back({r.yRightLow, 1});
        events.push_back({r.yRightHigh, -1});
      }
    if (k < runs.size())
      for (const Run& r : runs[k]) {
        events.push_back({r.yLeftLow, 2});
        events.push_back({r.yLeftHigh, -2});
      }
    if (events.empty()) continue;
    std::sort(events.begin(), events.end());
    int left = 0, right = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
      const int change = events[i].second;
      if (change == 1 || change == -1) left += change;
      else right += change / 2;
      if (i + 1 == events.size() || events[i + 1].first == events[i].first) continue;
      const bool l = left > 0, r = right > 0;
      if (l == r) continue;
      const ShapePoint lo{xs[k], events[i].first}, hi{xs[k], events[i + 1].first};
      segments.push_back(l ? Segment{lo, hi} : Segment{hi, lo});
    }
  }

  // Walk the segments round into loops.
  std::multimap<PointKey, std::size_t> from;
  // Ends that rounding left a hair apart (crossings worked out from either edge) meet on
  // a grid of that size.
  const auto key = [&](const ShapePoint& p) {
    return near > 0 ? PointKey{std::round(p.x / near), std::round(p.y / near)} : PointKey{p.x, p.y};
  };
  for (std::size_t i = 0; i < segments.size(); ++i) from.insert({key(segments[i].from), i});
  std::vector<bool> used(segments.size(), false);
  std::vector<ShapeLoop> outlines, holes;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (used[i]) continue;
    ShapeLoop loop;
    std::size_t at = i;
    const PointKey start = key(segments[i].from);
    for (;;) {
      used[at] = true;
      loop.push_back(segments[at].from);
      const ShapePoint end = segments[at].to;
      const PointKey endKey = key(end);
      if (!(endKey < start) && !(start < endKey)) break;
      // Where copper touches copper at one point, the walk turns as far left as it can,
      // so that it goes round one piece (copper lies left) and never crosses into the
      // next.
      auto [first, last] = from.equal_range(endKey);
      std::size_t found = segments.size();
      double bestTurn = -HUGE_VAL;
      const double dx = end.x - segments[at].from.x, dy = end.y - segments[at].from.y;
      for (auto it = first; it != last; ++it) {
        if (used[it->second]) continue;
        const Segment& next = segments[it->second];
        const double ex = next.to.x - next.from.x, ey = next.to.y - next.from.y;
        const double turn = std::atan2(dx * ey - dy * ex, dx * ex + dy * ey);
        if (turn > bestTurn) bestTurn = turn, found = it->second;
      }
      if (found == segments.size()) break;  // cannot happen on a closed boundary
      at = found;
    }
    loop = Simplified(loop, near);
    if (loop.size() < 3) continue;
    const double area = LoopDoubleArea(loop);

    if (area > 0) outlines.push_back(std::move(loop));
    else if (area < 0) holes.push_back(std::move(loop));
  }

  std::vector<ShapePiece> pieces(outlines.size());
  std::vector<double> areas(outlines.size());
  for (std::size_t i = 0; i < outlines.size(); ++i) {
    areas[i] = LoopDoubleArea(outlines[i]);
    pieces[i].outline = std::move(outlines[i]);
  }
  for (ShapeLoop& hole : holes) {
    // A point just inside the hole: right of its first edge's middle.
    const ShapePoint& a = hole[0];
    const ShapePoint& b = hole[1];
    const double px = (a.x + b.x) / 2 + 1e-6 * (b.y - a.y), py = (a.y + b.y) / 2 - 1e-6 * (b.x - a.x);
    std::size_t best = pieces.size();
    for (std::size_t i = 0; i < pieces.size(); ++i)
      if ((best == pieces.size() || areas[i] < areas[best]) && Inside(pieces[i].outline, px, py)) best = i;
    if (best < pieces.size()) pieces[best].holes.push_back(std::move(hole));
  }
  TakeWork(budget, work);
  // The pieces hold the runs' copper, or the walk round them went astray (edges a hair
  // apart can leave a boundary that does not close where it should): then nothing is
  // made, as for shapes too entangled to work through, rather than copper lost.
  double runsArea = 0, piecesArea = 0;
  for (std::size_t s = 0; s < runs.size(); ++s)
    for (const Run& r : runs[s])
      runsArea += (xs[s + 1] - xs[s]) * ((r.yLeftHigh - r.yLeftLow) + (r.yRightHigh - r.yRightLow));
  for (const ShapePiece& piece : pieces) {
    piecesArea += LoopDoubleArea(piece.outline);
    for (const ShapeLoop& hole : piece.holes) piecesArea += LoopDoubleArea(hole);
  }
  if (std::fabs(piecesArea - runsArea) > 1e-6 * std::fabs(runsArea) + 16 * near * extent) {
    if (complete) *complete = false;
    return {};
  }
  return pieces;
}

}  // namespace

int ChordsForArc(double radius, double sweep) {
  const double r = std::fabs(radius), s = std::fabs(sweep);
  if (!(r > 0) || !(s > 0) || !std::isfinite(r) || !std::isfinite(s)) return 1;
  // A chord strays at most 1 micrometre (lengths in metres) and 0.1 % of the radius.
  const double deviation = std::min(1e-6, 0.001 * r);
  // Against a radius of more than a thousand kilometres 1 - deviation / r rounds to 1
  // and its arc cosine to 0, which would cut even the shortest such arc into the most
  // chords: there acos(1 - q) is sqrt(2 q) to far better than the rounding.
  const double q = deviation / r;
  const double step = q < 1e-12 ? 2 * std::sqrt(2 * q) : 2 * std::acos(std::max(-1.0, 1 - q));
  return static_cast<int>(std::clamp(std::ceil(s / step), 1.0, 65536.0));
}
