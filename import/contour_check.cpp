#include "import/contour_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "model/banded_sweep.h"
#include "model/pi.h"

namespace region_contour {

namespace {

constexpr double kFullTurn = 2 * kPi;
// Bands of height the sweep files its edges in, at the most.
constexpr std::size_t kMaxContourBands = 4096;

double Wrapped(double angle) {
  angle = std::fmod(angle, kFullTurn);
  return angle < 0 ? angle + kFullTurn : angle;
}

bool IsFullCircle(const Edge& e) { return e.arc && e.span >= kFullTurn - 1e-9; }

// Whether the direction from an arc's centre to (px, py) lies within its angles,
// `slack` radians beyond them counting.
bool WithinAngles(const Edge& a, double px, double py, double slack) {
  const double d = Wrapped(std::atan2(py - a.cy, px - a.cx) - a.from);
  return d <= a.span + slack || d >= kFullTurn - slack;
}

// The length of angle two arcs on one circle have in common, in radians.
double CommonAngle(const Edge& a, const Edge& b) {
  if (IsFullCircle(a) || IsFullCircle(b)) return std::min(a.span, b.span);
  const double d = Wrapped(b.from - a.from);
  // b covers [d, d + span] of a's [0, span], and past a full turn [0, d + span - 2 pi].
  return std::max(0.0, std::min(a.span, d + b.span) - d) + std::max(0.0, std::min(a.span, d + b.span - kFullTurn));
}

struct Box {
  double left, low, right, high;
};

Box BoxOf(const Edge& e, double tolerance) {
  Box b{std::min(e.x0, e.x1), std::min(e.y0, e.y1), std::max(e.x0, e.x1), std::max(e.y0, e.y1)};
  if (e.arc)
    for (int k = 0; k < 4; ++k) {
      const double t = k * kPi / 2;
      if (Wrapped(t - e.from) > e.span) continue;
      const double x = e.cx + e.r * std::cos(t), y = e.cy + e.r * std::sin(t);
      b = {std::min(b.left, x), std::min(b.low, y), std::max(b.right, x), std::max(b.high, y)};
    }
  return {b.left - tolerance, b.low - tolerance, b.right + tolerance, b.high + tolerance};
}

// Checks the `count` edges that edgeOf(k) gives (a reference to a kept edge, or one made
// on demand).
template <class EdgeOf>
class ContourChecker {
 public:
  ContourChecker(std::size_t count, const EdgeOf& edgeOf, double tolerance)
      : count_(count), edgeOf_(edgeOf), tolerance_(tolerance), cutIn_(count, false) {}

  // Compares two edges of the contour.
  void Compare(std::size_t i, std::size_t j) {
    const Edge& s = edgeOf_(i);
    const Edge& t = edgeOf_(j);
    if (!s.arc && !t.arc && RunAlong(s, i, t, j)) return;
    if (s.arc && t.arc && SameCircle(s, t)) {
      if (CommonAngle(s, t) * s.r > tolerance_) {
        const double a = s.from + s.span / 2;
        Note(Fault::kOverlap, i, j, s.cx + s.r * std::cos(a), s.cy + s.r * std::sin(a));
        return;
      }
    }
    EndsOn(s, i, t, j);
    EndsOn(t, j, s, i);
    if (!s.arc && !t.arc) LinesCross(s, i, t, j);
    if (s.arc != t.arc) {
      if (s.arc) LineMeetsArc(t, j, s, i);
      else LineMeetsArc(s, i, t, j);
    }
    if (s.arc && t.arc) ArcsMeet(s, i, t, j);
  }

  // The points where edges end: more than two ends in one that is no cut-in's end,
  // and full circles not hanging on a cut-in. Called after every pair was compared.
  void CheckPoints() {
    if (!JoinedExactly() || !CheckJoints()) CheckAllEnds();
  }

  const Finding& Found() const { return found_; }

 private:
  // An end of an edge: its point, and the edge.
  struct End {
    double x, y;
    std::size_t edge;
  };

  // Every end taken and put in order of its point: for contours whose edges do not
  // join where the next one starts.
  void CheckAllEnds() {
    std::vector<End> ends;
    ends.reserve(2 * count_);
    for (std::size_t k = 0; k < count_; ++k) {
      const Edge& e = edgeOf_(k);
      ends.push_back({e.x0, e.y0, k});
      ends.push_back({e.x1, e.y1, k});
    }
    std::sort(ends.begin(), ends.end(), ByPoint);
    for (std::size_t first = 0, next = 0; first < ends.size(); first = next) {
      next = first + 1;
      while (next < ends.size() && SamePoint(ends[next], ends[first])) ++next;
      CheckPoint(ends.data() + first, next - first);
    }
  }

  // Whether each edge ends exactly where the next one starts, and the last where the
  // first starts: then the ends in a point are the edges starting there and the ones
  // before them, and only points where more than one edge starts, or where a full
  // circle starts or ends, can tell anything.
  bool JoinedExactly() const {
    const std::size_t n = count_;
    if (n < 2 || n > kMaxJoinedEdges) return false;
    const Edge& first = edgeOf_(0);
    const double x0 = first.x0, y0 = first.y0;
    double x = first.x1, y = first.y1;
    for (std::size_t k = 1; k < n; ++k) {
      const Edge& e = edgeOf_(k);
      if (e.x0 != x || e.y0 != y) return false;
      x = e.x1, y = e.y1;
    }
    return x == x0 && y == y0;
  }

  // The points that can tell anything of a contour joined exactly, found by hashing the
  // starts instead of sorting the ends of a pour of a hundred thousand edges. Those
  // points are checked in the order of their points, as CheckAllEnds does. False when
  // the points cannot be hashed (a start beyond the numbers).
  bool CheckJoints() {
    const std::size_t n = count_;
    std::size_t size = 16;
    while (size < 2 * n) size *= 2;
    // Slot: 1 + the first edge starting at a point, or 0 for none.
    std::vector<std::uint32_t> slots(size, 0);
    std::vector<End> told;
    std::vector<bool> taken(n, false);
    const auto take = [&](std::size_t k, double x, double y) {
      if (taken[k]) return;
      taken[k] = true;
      told.push_back({x, y, k});
    };
    for (std::size_t k = 0; k < n; ++k) {
      const Edge& e = edgeOf_(k);
      const double x = e.x0, y = e.y0;
      if (!std::isfinite(x) || !std::isfinite(y)) return false;
      for (std::size_t at = HashOf(x, y) & (size - 1);; at = (at + 1) & (size - 1)) {
        if (slots[at] == 0) {
          slots[at] = static_cast<std::uint32_t>(k + 1);
          break;
        }
        const std::size_t first = slots[at] - 1;
        const Edge& f = edgeOf_(first);
        if (f.x0 == x && f.y0 == y) {
          take(first, x, y);
          take(k, x, y);
          break;
        }
      }
      // The next edge starts where a full circle ends.
      if (IsFullCircle(e)) take(k, x, y), take(k + 1 < n ? k + 1 : 0, e.x1, e.y1);
    }
    std::sort(told.begin(), told.end(), ByPoint);
    std::vector<End> ends;
    for (std::size_t first = 0, next = 0; first < told.size(); first = next) {
      next = first + 1;
      while (next < told.size() && SamePoint(told[next], told[first])) ++next;
      ends.clear();
      for (std::size_t k = first; k < next; ++k) {
        const std::size_t e = told[k].edge;
        ends.push_back({told[k].x, told[k].y, e});
        ends.push_back({told[k].x, told[k].y, e > 0 ? e - 1 : n - 1});
      }
      CheckPoint(ends.data(), ends.size());
    }
    return true;
  }

  // The ends in one point.
  void CheckPoint(const End* ends, std::size_t count) {
    int others = 0;
    bool cutInEnd = false;
    std::size_t earliest = ends[0].edge, latest = ends[0].edge;
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t e = ends[k].edge;
      if (cutIn_[e]) cutInEnd = true;
      else ++others;
      earliest = std::min(earliest, e), latest = std::max(latest, e);
    }
    const double x = ends[0].x, y = ends[0].y;
    if (count_ > 1)
      for (std::size_t k = 0; k < count; ++k) {
        const std::size_t e = ends[k].edge;
        if (IsFullCircle(edgeOf_(e)) && !cutInEnd) Note(Fault::kFullArc, e, e, x, y);
      }
    if (count > 2 && others > 2) Note(Fault::kCrowdedPoint, latest, earliest, x, y, static_cast<int>(count));
  }

  static bool ByPoint(const End& a, const End& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }
  static bool SamePoint(const End& a, const End& b) { return a.x == b.x && a.y == b.y; }

  // Equal points hash alike, 0 and -0 too.
  static std::size_t HashOf(double x, double y) {
    std::uint64_t bx = 0, by = 0;
    x += 0.0, y += 0.0;
    std::memcpy(&bx, &x, sizeof bx);
    std::memcpy(&by, &y, sizeof by);
    const std::uint64_t h = (bx * 0x9E3779B97F4A7C15ULL ^ by) * 0xC2B2AE3D27D4EB4FULL;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }

  // Edges a slot of the hash can name.
  static constexpr std::size_t kMaxJoinedEdges = std::size_t{1} << 30;

  bool Near(double ax, double ay, double bx, double by) const {
    return std::fabs(ax - bx) <= tolerance_ && std::fabs(ay - by) <= tolerance_ &&
           std::hypot(ax - bx, ay - by) <= tolerance_;
  }

  bool SameCircle(const Edge& a, const Edge& b) const {
    return Near(a.cx, a.cy, b.cx, b.cy) && std::fabs(a.r - b.r) <= tolerance_;
  }

  // Whether the point lies on the edge, within the tolerance.
  bool OnEdge(const Edge& e, double px, double py) const {
    if (e.arc) {
      return std::fabs(std::hypot(px - e.cx, py - e.cy) - e.r) <= tolerance_ &&
             WithinAngles(e, px, py, e.r > 0 ? tolerance_ / e.r : 0);
    }
    if (OutsideBox(e, px, py)) return false;
    const double dx = e.x1 - e.x0, dy = e.y1 - e.y0, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((px - e.x0) * dx + (py - e.y0) * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(px - e.x0 - t * dx, py - e.y0 - t * dy) <= tolerance_;
  }

  // Whether the point lies farther than the tolerance outside the box of a straight
  // edge, by more than the rounding of the distance OnEdge works out: then it is not on
  // the edge, and the distance is not needed. Most pairs compared are neighbours whose
  // far ends lie well apart.
  bool OutsideBox(const Edge& e, double px, double py) const {
    const double slack = tolerance_ + 1e-12 * (std::fabs(px) + std::fabs(py) + std::fabs(e.x0) + std::fabs(e.y0) +
                                               std::fabs(e.x1) + std::fabs(e.y1));
    return px < std::min(e.x0, e.x1) - slack || px > std::max(e.x0, e.x1) + slack ||
           py < std::min(e.y0, e.y1) - slack || py > std::max(e.y0, e.y1) + slack;
  }

  static bool IsAnEnd(const Edge& e, double px, double py) {
    return (px == e.x0 && py == e.y0) || (px == e.x1 && py == e.y1);
  }

  bool AtAnEnd(const Edge& e, double px, double py) const {
    return Near(e.x0, e.y0, px, py) || Near(e.x1, e.y1, px, py);
  }

  // Two straight edges on one line sharing more than a point: a cut-in and its way back
  // when they are horizontal or vertical and fully coincident, else a fault. False when
  // they do not run along each other.
  bool RunAlong(const Edge& s, std::size_t i, const Edge& t, std::size_t j) {
    const double ls = std::hypot(s.x1 - s.x0, s.y1 - s.y0), lt = std::hypot(t.x1 - t.x0, t.y1 - t.y0);
    const Edge& a = ls >= lt ? s : t;
    const Edge& b = ls >= lt ? t : s;
    const double la = std::max(ls, lt);
    if (la <= tolerance_) return false;
    const double ux = (a.x1 - a.x0) / la, uy = (a.y1 - a.y0) / la;
    const auto across = [&](double x, double y) { return ux * (y - a.y0) - uy * (x - a.x0); };
    const auto along = [&](double x, double y) { return ux * (x - a.x0) + uy * (y - a.y0); };
    if (std::fabs(across(b.x0, b.y0)) > tolerance_ || std::fabs(across(b.x1, b.y1)) > tolerance_) return false;
    const double p0 = along(b.x0, b.y0), p1 = along(b.x1, b.y1);
    const double low = std::max(0.0, std::min(p0, p1)), high = std::min(la, std::max(p0, p1));
    if (high - low <= tolerance_) return false;
    if (Near(s.x0, s.y0, t.x1, t.y1) && Near(s.x1, s.y1, t.x0, t.y0)) {
      const bool straight = std::fabs(s.x1 - s.x0) <= tolerance_ || std::fabs(s.y1 - s.y0) <= tolerance_;
      if (straight) cutIn_[i] = cutIn_[j] = true;
      else Note(Fault::kSlantedCutIn, i, j, s.x0, s.y0);
      return true;
    }
    Note(Fault::kOverlap, i, j, a.x0 + ux * low, a.y0 + uy * low);
    return true;
  }

  // An end of edge i (s) lying on edge j (t) but at none of j's ends.
  void EndsOn(const Edge& s, std::size_t i, const Edge& t, std::size_t j) {
    for (const auto& [x, y] : {std::pair{s.x0, s.y0}, std::pair{s.x1, s.y1}})
      if (!IsAnEnd(t, x, y) && OnEdge(t, x, y) && !AtAnEnd(t, x, y)) Note(Fault::kTouch, i, j, x, y);
  }

  // Straight edges crossing, each one's ends on both sides of the other.
  void LinesCross(const Edge& s, std::size_t i, const Edge& t, std::size_t j) {
    // Edges sharing an end lie on no two sides of each other there (and are no crossing).
    if (IsAnEnd(s, t.x0, t.y0) || IsAnEnd(s, t.x1, t.y1)) return;
    const double ls = std::hypot(s.x1 - s.x0, s.y1 - s.y0), lt = std::hypot(t.x1 - t.x0, t.y1 - t.y0);
    if (ls <= tolerance_ || lt <= tolerance_) return;
    // Distances to the left of each edge's line.
    const auto side = [](const Edge& e, double length, double x, double y) {
      return ((e.x1 - e.x0) * (y - e.y0) - (e.y1 - e.y0) * (x - e.x0)) / length;
    };
    const double a = side(s, ls, t.x0, t.y0), b = side(s, ls, t.x1, t.y1);
    const double c = side(t, lt, s.x0, s.y0), d = side(t, lt, s.x1, s.y1);
    const auto apart = [&](double p, double q) {
      return (p > tolerance_ && q < -tolerance_) || (p < -tolerance_ && q > tolerance_);
    };
    if (!apart(a, b) || !apart(c, d)) return;
    const double f = c / (c - d);
    Note(Fault::kCross, i, j, s.x0 + f * (s.x1 - s.x0), s.y0 + f * (s.y1 - s.y0));
  }

  // A straight edge meeting an arc at a point inside both: tangent to it, or crossing.
  void LineMeetsArc(const Edge& l, std::size_t li, const Edge& a, std::size_t ai) {
    const double length = std::hypot(l.x1 - l.x0, l.y1 - l.y0);
    if (length <= tolerance_) return;
    const double ux = (l.x1 - l.x0) / length, uy = (l.y1 - l.y0) / length;
    const double t = ux * (a.cx - l.x0) + uy * (a.cy - l.y0);
    const double h = std::fabs(ux * (a.cy - l.y0) - uy * (a.cx - l.x0));
    if (h > a.r + tolerance_) return;
    const bool tangent = std::fabs(h - a.r) <= tolerance_;
    const double half = tangent ? 0.0 : std::sqrt(a.r * a.r - h * h);
    for (const double at : {t - half, t + half}) {
      if (at <= tolerance_ || at >= length - tolerance_) continue;
      const double x = l.x0 + ux * at, y = l.y0 + uy * at;
      if (WithinAngles(a, x, y, 0) && !AtAnEnd(a, x, y)) {
        Note(tangent ? Fault::kTouch : Fault::kCross, li, ai, x, y);
        return;
      }
    }
  }

  // Arcs on different circles meeting at a point inside both: the circles touching,
  // or crossing.
  void ArcsMeet(const Edge& a, std::size_t i, const Edge& b, std::size_t j) {
    const double d = std::hypot(b.cx - a.cx, b.cy - a.cy);
    if (d <= tolerance_ || d > a.r + b.r + tolerance_ || d < std::fabs(a.r - b.r) - tolerance_) return;
    const bool tangent = d >= a.r + b.r - tolerance_ || d <= std::fabs(a.r - b.r) + tolerance_;
    const double ux = (b.cx - a.cx) / d, uy = (b.cy - a.cy) / d;
    // Along the line of the centres, and across it.
    double along = tangent ? (d > std::fabs(a.r - b.r) + tolerance_ || a.r >= b.r ? a.r : -a.r)
                           : (d * d + a.r * a.r - b.r * b.r) / (2 * d);
    const double across = tangent ? 0.0 : std::sqrt(std::max(0.0, a.r * a.r - along * along));
    for (const double sign : {-1.0, 1.0}) {
      const double x = a.cx + along * ux - sign * across * uy, y = a.cy + along * uy + sign * across * ux;
      if (WithinAngles(a, x, y, 0) && WithinAngles(b, x, y, 0) && !AtAnEnd(a, x, y) && !AtAnEnd(b, x, y)) {
        Note(tangent ? Fault::kTouch : Fault::kCross, i, j, x, y);
        return;
      }
    }
  }

  void Note(Fault fault, std::size_t i, std::size_t j, double x, double y, int ends = 0) {
    Finding f{fault, std::max(i, j), std::min(i, j), x, y, ends};
    const bool better =
        found_.fault == Fault::kNone || fault < found_.fault ||
        (fault == found_.fault && (f.edge < found_.edge || (f.edge == found_.edge && f.other < found_.other)));
    if (better) found_ = f;
  }

  const std::size_t count_;
  const EdgeOf& edgeOf_;
  const double tolerance_;
  std::vector<bool> cutIn_;
  Finding found_;
};

template <class EdgeOf>
Finding Check(std::size_t count, const EdgeOf& edgeOf, double tolerance, std::size_t maxPairs, bool* complete) {
  if (complete) *complete = true;
  ContourChecker<EdgeOf> checker(count, edgeOf, tolerance);
  if (count == 0) return checker.Found();
  std::vector<Box> boxes;
  boxes.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    boxes.push_back(BoxOf(edgeOf(k), tolerance));
    // Points beyond the numbers (only a corrupt scale makes them) cannot be sorted.
    const Box& b = boxes.back();
    if (!std::isfinite(b.left) || !std::isfinite(b.right) || !std::isfinite(b.low) || !std::isfinite(b.high)) {
      if (complete) *complete = false;
      return Finding();
    }
  }
  std::vector<std::size_t> order(count);
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return boxes[a].left < boxes[b].left; });
  std::size_t pairs = 0;
  const bool swept = SweepBandedPairs(
      order,
      [&](std::size_t k) {
        return SweptBox{boxes[k].left, boxes[k].right, boxes[k].low, boxes[k].high};
      },
      kMaxContourBands,
      [&](std::size_t j, std::size_t i) {
        const Box &s = boxes[j], &t = boxes[i];
        if (t.high < s.low || t.low > s.high) return true;
        if (++pairs > maxPairs) return false;
        checker.Compare(j, i);
        return true;
      });
  if (!swept) {
    if (complete) *complete = false;
    return Finding();
  }
  checker.CheckPoints();
  return checker.Found();
}

}  // namespace

Finding CheckContour(const std::vector<Edge>& edges, double tolerance, std::size_t maxPairs, bool* complete) {
  const auto edgeOf = [&edges](std::size_t k) -> const Edge& { return edges[k]; };
  return Check(edges.size(), edgeOf, tolerance, maxPairs, complete);
}

Finding CheckContour(std::size_t count, const std::function<Edge(std::size_t)>& edgeOf, double tolerance,
                     std::size_t maxPairs, bool* complete) {
  return Check(count, edgeOf, tolerance, maxPairs, complete);
}

}  // namespace region_contour
