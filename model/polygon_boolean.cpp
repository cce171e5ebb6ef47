#include "model/polygon_boolean.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/host.h"

namespace {

// Vertex states of loop A during the boundary walk.
constexpr int kOutside = 0;
constexpr int kInside = 1;
constexpr int kCrossing = 2;
constexpr int kUsed = 3;

// One walk may take this many steps in all before it is given up.
constexpr int kWalkLimit = 100000;
constexpr double kOnPointTolerance = 1e-13;

struct Loop {
  CoordinateArray x, y;
  std::size_t Size() const { return x.size(); }
  std::size_t Next(std::size_t i) const { return i + 1 == x.size() ? 0 : i + 1; }
};

void AppendLoop(const Loop& loop, CoordinateSide& xs, CoordinateSide& ys) {
  xs.push_back(loop.x);
  ys.push_back(loop.y);
}

// Which of the two loops make up the result when they do not cross (the operation
// already adjusted for differing orientations).
void AppendUncrossedResult(int pairClass, bool sameOrientation, int operation, const Loop& a, const Loop& b,
                           CoordinateSide& xs, CoordinateSide& ys) {
  const bool intersect = operation == kPolygonIntersection;
  bool takeA = false, takeB = false;
  switch (pairClass) {
    case kPairSecondInside:
      if (sameOrientation) (intersect ? takeB : takeA) = true;
      else takeA = takeB = !intersect;
      break;
    case kPairFirstInside:
      if (sameOrientation) (intersect ? takeA : takeB) = true;
      else takeA = takeB = intersect;
      break;
    case kPairApart:
      if (sameOrientation) takeA = takeB = !intersect;
      else (intersect ? takeB : takeA) = true;
      break;
    default: break;
  }
  if (takeA) AppendLoop(a, xs, ys);
  if (takeB) AppendLoop(b, xs, ys);
}

// Inserts every point where an edge of A crosses an edge of B into A, right after
// the edge's first vertex and in order along the edge; returns the vertex states
// (kCrossing for the inserted points, kOutside for the others).
std::vector<int> InsertCrossings(Loop& a, const Loop& b) {
  Loop merged;
  std::vector<int> status;
  std::vector<std::pair<double, std::size_t>> crossings;  // (t, index in the points)
  std::vector<std::pair<double, double>> points;
  for (std::size_t w = 0; w < a.Size(); ++w) {
    const std::size_t w2 = a.Next(w);
    const double x1 = a.x[w], y1 = a.y[w], x2 = a.x[w2], y2 = a.y[w2];
    merged.x.push_back(x1);
    merged.y.push_back(y1);
    status.push_back(kOutside);
    crossings.clear();
    points.clear();
    for (std::size_t k = 0; k < b.Size(); ++k) {
      const std::size_t k2 = b.Next(k);
      const double x3 = b.x[k], y3 = b.y[k], x4 = b.x[k2], y4 = b.y[k2];
      const double d = (x2 - x1) * (y4 - y3) - (y2 - y1) * (x4 - x3);
      if (d == 0.0) continue;
      const double t = ((x3 - x1) * (y4 - y3) - (y3 - y1) * (x4 - x3)) / d;
      const double u = ((x3 - x1) * (y2 - y1) - (y3 - y1) * (x2 - x1)) / d;
      if (t > 0.0 && t < 1.0 && u > 0.0 && u < 1.0) {
        crossings.emplace_back(t, points.size());
        points.emplace_back(x1 + t * (x2 - x1), y1 + t * (y2 - y1));
      }
    }
    std::stable_sort(crossings.begin(), crossings.end(),
                     [](const auto& l, const auto& r) { return l.first < r.first; });
    for (const auto& c : crossings) {
      merged.x.push_back(points[c.second].first);
      merged.y.push_back(points[c.second].second);
      status.push_back(kCrossing);
    }
  }
  a = std::move(merged);
  return status;
}

// The boundary walk over A and B that builds the result loops of two crossing loops.
class BoundaryWalk {
 public:
  BoundaryWalk(int operation, Loop& a, const Loop& b, std::vector<int>& status, CoordinateSide& xs, CoordinateSide& ys)
      : operation_(operation), a_(a), b_(b), status_(status), initial_(status), xs_(xs), ys_(ys) {}

  // False when the walk had to be given up.
  bool Run() {
    for (;;) {
      const long start = FindStart();
      if (start < 0) return true;
      xs_.emplace_back();
      ys_.emplace_back();
      if (++counter_ > kWalkLimit || !TraceLoop(static_cast<std::size_t>(start))) {
        // The loop being traced never closed: it is no outline of anything, and
        // keeping its many points would only burden whatever comes next.
        xs_.pop_back();
        ys_.pop_back();
        LogMessage(TranslateText("$LOOPOVERFLOW2"));
        LogMessage(TranslateText("$LOOPOVERFLOW1"));
        return false;
      }
      if (++counter_ > kWalkLimit) {
        LogMessage(TranslateText("$LOOPOVERFLOW1"));
        return false;
      }
    }
  }

 private:
  bool StartsLoop(int state) const {
    if (state == kCrossing) return true;
    return state == (operation_ == kPolygonUnion ? kOutside : kInside);
  }

  long FindStart() const {
    for (std::size_t i = 0; i < status_.size(); ++i)
      if (StartsLoop(status_[i])) return static_cast<long>(i);
    return -1;
  }

  void Emit(double x, double y) {
    xs_.back().push_back(x);
    ys_.back().push_back(y);
  }

  // Follows the boundary from vertex `start` of A until the loop closes. False when
  // the walk limit is reached first.
  bool TraceLoop(std::size_t start) {
    bool onA = true;
    std::size_t c = start;
    double px = a_.x[start], py = a_.y[start];
    const int wantedNextState = operation_ == kPolygonUnion ? kOutside : kInside;
    for (;;) {
      const Loop& l = onA ? a_ : b_;
      const Loop& o = onA ? b_ : a_;
      const std::size_t next = l.Next(c);
      const double nx = l.x[next], ny = l.y[next];
      const double dx = nx - px, dy = ny - py;
      double best = 1e20;
      long bestEdge = -1;
      double crossX = 0.0, crossY = 0.0;
      for (std::size_t k = 0; k < o.Size(); ++k) {
        const std::size_t k2 = o.Next(k);
        const double ex = o.x[k2] - o.x[k], ey = o.y[k2] - o.y[k];
        const double sDen = ey * dx - ex * dy;
        double s = -1.0, r = -1.0;
        if (sDen != 0.0) {
          s = ((py - o.y[k]) * ex + (o.x[k] - px) * ey) / sDen;
          r = ((px - o.x[k]) * dy + (o.y[k] - py) * dx) / -sDen;
        }
        if (!(s < best)) continue;
        const bool candidate = onA ? std::fabs(s - 1.0) < kOnPointTolerance && r > 0.0 && r < 1.0
                                   : std::fabs(r) < kOnPointTolerance && s > kOnPointTolerance && s < 1.0 &&
                                         initial_[a_.Next(k)] == wantedNextState;
        if (!candidate) continue;
        best = s;
        bestEdge = static_cast<long>(k);
        crossX = px + s * dx;
        crossY = py + s * dy;
      }
      if (bestEdge >= 0) {
        const std::size_t k = static_cast<std::size_t>(bestEdge);
        Emit(crossX, crossY);
        status_[onA ? next : k] = kUsed;
        if (!onA && k == start) return true;
        onA = !onA;
        c = k;
        px = crossX;
        py = crossY;
      } else {
        Emit(nx, ny);
        c = next;
        if (onA) {
          status_[c] = kUsed;
          if (c == start) return true;
        }
        px = nx;
        py = ny;
      }
      if (++counter_ > kWalkLimit) return false;
    }
  }

  const int operation_;
  Loop& a_;
  const Loop& b_;
  std::vector<int>& status_;
  const std::vector<int> initial_;
  CoordinateSide& xs_;
  CoordinateSide& ys_;
  int counter_ = 1;
};

}  // namespace

bool PolygonBoolean(int operation, const CoordinateArray& x1, const CoordinateArray& y1, const CoordinateArray& x2,
                    const CoordinateArray& y2, CoordinateSide& resultX, CoordinateSide& resultY) {
  FreePolygonSet(resultX);
  FreePolygonSet(resultY);
  Loop a{x1, y1};
  Loop b{x2, y2};
  const std::size_t nb = std::min(b.x.size(), b.y.size());
  if (std::min(a.x.size(), a.y.size()) == 0 || nb == 0) return true;
  a.x.resize(std::min(a.x.size(), a.y.size()));
  a.y.resize(a.x.size());
  b.x.resize(nb);
  b.y.resize(nb);

  double mx = 0.0, my = 0.0;
  for (std::size_t i = 0; i < nb; ++i) {
    mx += b.x[i];
    my += b.y[i];
  }
  mx /= static_cast<double>(nb);
  my /= static_cast<double>(nb);
  for (std::size_t i = 0; i < nb; ++i) {
    b.x[i] = (b.x[i] - mx) * 1.001 + mx;
    b.y[i] = (b.y[i] - my) * 1.001 + my;
  }

  const bool sameOrientation = PolygonOrientation(a.x, a.y) == PolygonOrientation(b.x, b.y);
  if (!sameOrientation) operation = operation == kPolygonUnion ? kPolygonIntersection : kPolygonUnion;

  const int pairClass = ClassifyPolygonPair(a.x, a.y, b.x, b.y);
  if (pairClass != kPairOverlap) {
    AppendUncrossedResult(pairClass, sameOrientation, operation, a, b, resultX, resultY);
    return true;
  }

  std::vector<int> status = InsertCrossings(a, b);
  for (std::size_t i = 0; i < a.Size(); ++i)
    if (status[i] != kCrossing) status[i] = PointInPolygon(a.x[i], a.y[i], b.x, b.y) ? kInside : kOutside;
  return BoundaryWalk(operation, a, b, status, resultX, resultY).Run();
}
