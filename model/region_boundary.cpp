#include "model/region_boundary.h"
#include "model/pi.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

namespace {

// Distances below this share of the loops' extent count as none.
constexpr double kRelativeTolerance = 1e-12;
// The sweep gives up after this many steps of ordering and comparing edges in its
// slabs: loops whose edges cross each other millions of times (only damaged data)
// would take minutes.
constexpr double kMaxSweepWork = 2e8;

// A non-vertical edge of an input loop, from its left end to its right end.
struct Edge {
  double x0, y0, x1, y1;
  int direction;  // +1 when its loop runs along it towards +x
  bool hole;
};

// Where the edge crosses the vertical line at x: the same value whichever slab asks.
double YAt(const Edge& e, double x) {
  if (x <= e.x0) return e.y0;
  if (x >= e.x1) return e.y1;
  return e.y0 + (x - e.x0) / (e.x1 - e.x0) * (e.y1 - e.y0);
}

struct Point {
  double x, y;
  bool operator==(const Point& o) const { return x == o.x && y == o.y; }
  bool operator<(const Point& o) const { return x < o.x || (x == o.x && y < o.y); }
};

// A straight piece of boundary from a to b with the region on its left.
struct Piece {
  Point a, b;
};

// A run of coincident edges in a slab across which the region begins or ends.
struct Crossing {
  double ya, yb;  // at the slab's left and right side
  int edge;       // the first edge of the run
  bool rising;    // the region lies above it
  int piece = -1;
};

class RegionSweep {
 public:
  RegionSweep(std::vector<Edge> edges, RegionRule rule, double tolerance)
      : edges_(std::move(edges)), rule_(rule), tolerance_(tolerance) {}

  // The pieces of the boundary; false when the sweep gave up.
  bool Run(std::vector<Piece>& pieces) {
    std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.x0 < b.x0; });
    std::vector<double> xs;
    for (const Edge& e : edges_) xs.push_back(e.x0), xs.push_back(e.x1);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::size_t next = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
      const double x = xs[i];
      active_.erase(std::remove_if(active_.begin(), active_.end(), [&](int e) { return edges_[e].x1 <= x; }),
                    active_.end());
      for (; next < edges_.size() && edges_[next].x0 <= x; ++next)
        if (edges_[next].x1 > x) active_.push_back(static_cast<int>(next));
      if (i + 1 == xs.size()) {
        std::vector<Crossing> none;
        CloseLine(x, x, none);
        break;
      }
      // Cut the slab where two edges cross, so that within each part the order of
      // the edges is the same at both sides.
      for (double xa = x; xa < xs[i + 1];) {
        const double xb = FirstCrossing(xa, xs[i + 1]);
        std::vector<Crossing> crossings = Slab(xa, xb);
        CloseLine(xa, xb, crossings);
        left_ = std::move(crossings);
        xa = xb;
        if (work_ > kMaxSweepWork) return false;
      }
    }
    pieces = std::move(pieces_);
    return true;
  }

 private:
  bool Inside(int outlines, int holes) const {
    return rule_ == RegionRule::kHoles ? holes != 0 : outlines != 0 && holes == 0;
  }

  // Orders the active edges bottom to top at the middle of (xa, xb); they are mostly
  // in order already from the slab before.
  void Order(double xa, double xb) {
    const double mid = xa + (xb - xa) / 2;
    for (std::size_t k = 1; k < active_.size(); ++k) {
      const int e = active_[k];
      const double y = YAt(edges_[e], mid);
      std::size_t j = k;
      for (; j > 0 && YAt(edges_[active_[j - 1]], mid) > y; --j) active_[j] = active_[j - 1];
      active_[j] = e;
      work_ += static_cast<double>(k - j) + 1;
    }
  }

  // The first crossing of two edges inside (xa, xb), or xb; the edges are left in
  // their order up to there. Crossings are looked for between neighbours in the order
  // at the middle of the span, and the span is cut back to the first one found until
  // it holds none.
  double FirstCrossing(double xa, double xb) {
    for (double end = xb;;) {
      if (work_ > kMaxSweepWork) return xb;  // Run gives up
      Order(xa, end);
      work_ += static_cast<double>(active_.size());
      double first = end;
      for (std::size_t k = 0; k + 1 < active_.size(); ++k) {
        const Edge& lower = edges_[active_[k]];
        const Edge& upper = edges_[active_[k + 1]];
        const double da = YAt(lower, xa) - YAt(upper, xa), db = YAt(lower, end) - YAt(upper, end);
        if (!(da > tolerance_ || db > tolerance_)) continue;
        const double xc = xa + (end - xa) * (da / (da - db));
        if (xc > xa + tolerance_ && xc < first - tolerance_) first = xc;
      }
      if (first >= end) return end;
      end = first;
    }
  }

  // The runs of edges in (xa, xb) across which the region begins or ends, bottom to
  // top.
  std::vector<Crossing> Slab(double xa, double xb) {
    std::vector<Crossing> crossings;
    const std::size_t n = active_.size();
    ya_.resize(n), yb_.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
      // Edges closer than the tolerance may be out of order by as much at the sides.
      ya_[k] = std::max(YAt(edges_[active_[k]], xa), k ? ya_[k - 1] : -HUGE_VAL);
      yb_[k] = std::max(YAt(edges_[active_[k]], xb), k ? yb_[k - 1] : -HUGE_VAL);
    }
    int outlines = 0, holes = 0;
    bool inside = false;
    for (std::size_t k = 0; k < n;) {
      std::size_t j = k;
      for (; j < n && yb_[j] - yb_[k] <= tolerance_ && ya_[j] - ya_[k] <= tolerance_; ++j) {
        const Edge& e = edges_[active_[j]];
        (e.hole ? holes : outlines) += e.direction;
      }
      const bool now = Inside(outlines, holes);
      if (now != inside) crossings.push_back({ya_[k], yb_[k], active_[k], now});
      inside = now;
      k = j;
    }
    return crossings;
  }

  // On the line x = xa: the region's boundary where the side to the left differs from
  // the side to the right, and the pieces of the slab to the right (ending at xb),
  // each continuing a piece from the left when it runs on along the same edge.
  void CloseLine(double xa, double xb, std::vector<Crossing>& right) {
    std::size_t i = 0, j = 0;
    bool inLeft = false, inRight = false;
    double below = 0;
    while (i < left_.size() || j < right.size()) {
      const double y = j == right.size() || (i < left_.size() && left_[i].yb < right[j].ya) ? left_[i].yb : right[j].ya;
      if (inLeft != inRight) AddVertical(xa, below, y, inLeft);
      std::size_t li = i, rj = j;
      while (li < left_.size() && left_[li].yb == y) ++li;
      while (rj < right.size() && right[rj].ya == y) ++rj;
      const bool runsOn =
          li == i + 1 && rj == j + 1 && left_[i].edge == right[j].edge && left_[i].rising == right[j].rising;
      for (; j < rj; ++j) {
        Crossing& c = right[j];
        if (runsOn) {
          c.piece = left_[i].piece;
          Piece& p = pieces_[c.piece];
          (c.rising ? p.b : p.a) = {xb, c.yb};
        } else {
          c.piece = static_cast<int>(pieces_.size());
          const Point from{xa, c.ya}, to{xb, c.yb};
          pieces_.push_back(c.rising ? Piece{from, to} : Piece{to, from});
        }
        inRight = !inRight;
      }
      for (; i < li; ++i) inLeft = !inLeft;
      below = y;
    }
  }

  // A piece of the line x between y0 and y1: upwards when the region lies left of it.
  void AddVertical(double x, double y0, double y1, bool regionLeft) {
    const Point low{x, y0}, high{x, y1};
    pieces_.push_back(regionLeft ? Piece{low, high} : Piece{high, low});
  }

  std::vector<Edge> edges_;
  const RegionRule rule_;
  const double tolerance_;
  std::vector<int> active_;
  std::vector<double> ya_, yb_;
  std::vector<Crossing> left_;  // the crossings of the slab left of the current line
  std::vector<Piece> pieces_;
  double work_ = 0;  // steps of ordering and comparing edges so far
};

// The clockwise angle in (0, 2 pi] from direction u to direction v.
double ClockwiseAngle(double ux, double uy, double vx, double vy) {
  double angle = std::atan2(vx * uy - vy * ux, ux * vx + uy * vy);
  if (angle <= 0) angle += 2 * kPi;
  return angle;
}

// Joins the pieces into loops. Where several pieces leave a point, the walk takes the
// one turning most to the right, so that loops touching at a point stay apart.
std::vector<std::vector<Point>> JoinPieces(const std::vector<Piece>& pieces) {
  std::vector<int> byStart(pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) byStart[i] = static_cast<int>(i);
  std::sort(byStart.begin(), byStart.end(), [&](int a, int b) { return pieces[a].a < pieces[b].a; });
  std::vector<char> used(pieces.size(), 0);
  std::vector<std::vector<Point>> loops;
  for (const int first : byStart) {
    if (used[first]) continue;
    std::vector<Point> loop;
    int current = first;
    used[current] = 1;
    bool closed = false;
    for (std::size_t steps = 0; steps <= pieces.size(); ++steps) {
      const Piece& p = pieces[current];
      loop.push_back(p.a);
      if (p.b == pieces[first].a) {
        closed = true;
        break;
      }
      const auto range = std::equal_range(byStart.begin(), byStart.end(), p.b, [&](const auto& l, const auto& r) {
        if constexpr (std::is_same_v<std::decay_t<decltype(l)>, int>) return pieces[l].a < r;
        else return l < pieces[r].a;
      });
      const double backX = p.a.x - p.b.x, backY = p.a.y - p.b.y;
      int best = -1;
      double bestAngle = 0;
      for (auto it = range.first; it != range.second; ++it) {
        if (used[*it]) continue;
        const Piece& q = pieces[*it];
        const double angle = ClockwiseAngle(backX, backY, q.b.x - q.a.x, q.b.y - q.a.y);
        if (best < 0 || angle < bestAngle) best = *it, bestAngle = angle;
      }
      if (best < 0) break;  // the pieces do not close here: leave them out
      used[best] = 1;
      current = best;
    }
    if (closed) loops.push_back(std::move(loop));
  }
  return loops;
}

// Drops points that coincide with the one before and points on the straight line
// between their neighbours; false when nothing with an area is left.
bool Simplify(std::vector<Point>& loop, double tolerance) {
  const auto straight = [&](const Point& a, const Point& b, const Point& c) {
    const double abx = b.x - a.x, aby = b.y - a.y, bcx = c.x - b.x, bcy = c.y - b.y;
    const double length = std::hypot(abx, aby) + std::hypot(bcx, bcy);
    return std::fabs(abx * bcy - aby * bcx) <= tolerance * length;
  };
  std::vector<Point> kept;
  for (const Point& p : loop) {
    if (!kept.empty() && std::hypot(p.x - kept.back().x, p.y - kept.back().y) <= tolerance) continue;
    kept.push_back(p);
    while (kept.size() >= 3 && straight(kept[kept.size() - 3], kept[kept.size() - 2], kept.back()))
      kept.erase(kept.end() - 2);
  }
  // The joint where the loop closes.
  for (bool changed = true; changed && kept.size() >= 3;) {
    changed = false;
    const std::size_t n = kept.size();
    if (std::hypot(kept[0].x - kept[n - 1].x, kept[0].y - kept[n - 1].y) <= tolerance) {
      kept.pop_back();
      changed = true;
    } else if (straight(kept[n - 2], kept[n - 1], kept[0])) {
      kept.pop_back();
      changed = true;
    } else if (straight(kept[n - 1], kept[0], kept[1])) {
      kept.erase(kept.begin());
      changed = true;
    }
  }
  loop = std::move(kept);
  if (loop.size() < 3) return false;
  double area = 0, perimeter = 0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const Point& p = loop[i];
    const Point& q = loop[(i + 1) % loop.size()];
    area += (p.x - loop[0].x) * (q.y - loop[0].y) - (q.x - loop[0].x) * (p.y - loop[0].y);
    perimeter += std::hypot(q.x - p.x, q.y - p.y);
  }
  return std::fabs(area) > tolerance * perimeter;
}

}  // namespace

bool TraceRegionBoundary(const std::vector<RegionLoop>& loops, RegionRule rule, CoordinateSide& resultX,
                         CoordinateSide& resultY) {
  double extent = 0;
  std::vector<Edge> edges;
  for (const RegionLoop& loop : loops) {
    const std::size_t n = std::min(loop.x->size(), loop.y->size());
    bool finite = true;
    for (std::size_t i = 0; i < n && finite; ++i) finite = std::isfinite((*loop.x)[i]) && std::isfinite((*loop.y)[i]);
    if (!finite) continue;  // a damaged loop takes no part
    for (std::size_t i = 0; i < n; ++i) {
      const double px = (*loop.x)[i], py = (*loop.y)[i];
      const double qx = (*loop.x)[(i + 1) % n], qy = (*loop.y)[(i + 1) % n];
      extent = std::max({extent, std::fabs(px), std::fabs(py)});
      if (px < qx) edges.push_back({px, py, qx, qy, 1, loop.hole});
      else if (px > qx) edges.push_back({qx, qy, px, py, -1, loop.hole});
    }
  }
  const double tolerance = kRelativeTolerance * std::max(extent, 1e-300);
  std::vector<Piece> pieces;
  if (!RegionSweep(std::move(edges), rule, tolerance).Run(pieces)) return false;
  for (std::vector<Point>& loop : JoinPieces(pieces)) {
    if (!Simplify(loop, tolerance)) continue;
    resultX.emplace_back();
    resultY.emplace_back();
    for (const Point& p : loop) {
      resultX.back().push_back(p.x);
      resultY.back().push_back(p.y);
    }
  }
  return true;
}
