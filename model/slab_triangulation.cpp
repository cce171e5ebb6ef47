#include "model/slab_triangulation.h"

#include <algorithm>
#include <cmath>

#include "model/orientation_predicate.h"

namespace {

// An edge that is not level, from its lower to its upper end, with the node where it
// met the last slab line (so that the slab above starts on the same node).
struct SlabEdge {
  int low = 0, high = 0;
  int lastNode = -1;
  double lastLevel = 0;
};

// Where an edge crosses one slab: its nodes at the bottom and at the top.
struct SlabCrossing {
  int bottom = 0, top = 0;
};

// Crossings of edges within one slab beyond this many are not cut out: the loops are
// not what a drawing of a board holds, and the slab is filled as if they did not cross.
constexpr int kMaxCutsPerSlab = 1000;

class SlabTriangulator {
 public:
  SlabTriangulator(std::vector<double>& x, std::vector<double>& y, std::vector<int>& triangles)
      : x_(x), y_(y), triangles_(triangles) {}

  void AddLoop(const std::vector<int>& loop) {
    std::vector<int> finite;
    for (int v : loop)
      if (std::isfinite(x_[v]) && std::isfinite(y_[v])) finite.push_back(v);
    for (std::size_t i = 0; i < finite.size(); ++i) {
      const int a = finite[i], b = finite[(i + 1) % finite.size()];
      levels_.push_back(y_[a]);
      if (y_[a] < y_[b]) edges_.push_back({a, b});
      if (y_[a] > y_[b]) edges_.push_back({b, a});
    }
  }

  void Triangulate() {
    std::sort(levels_.begin(), levels_.end());
    levels_.erase(std::unique(levels_.begin(), levels_.end()), levels_.end());
    std::sort(edges_.begin(), edges_.end(),
              [this](const SlabEdge& a, const SlabEdge& b) { return y_[a.low] < y_[b.low]; });
    std::size_t entering = 0;
    std::vector<int> active;
    for (std::size_t k = 0; k + 1 < levels_.size(); ++k) {
      const double bottom = levels_[k];
      active.erase(std::remove_if(active.begin(), active.end(), [&](int e) { return y_[edges_[e].high] <= bottom; }),
                   active.end());
      for (; entering < edges_.size() && y_[edges_[entering].low] <= bottom; ++entering)
        if (y_[edges_[entering].high] > bottom) active.push_back(static_cast<int>(entering));
      // Every level is the height of a vertex, so an edge that reaches into the slab
      // crosses it whole. Edges that cross each other within it (a loop that crosses
      // itself) cut it at the height of their crossing.
      double from = bottom;
      for (int cuts = 0; from < levels_[k + 1]; ++cuts) {
        double to = levels_[k + 1];
        Cross(active, from, to);
        const double crossing = cuts < kMaxCutsPerSlab ? LowestCrossing(from, to) : to;
        if (crossing < to) Cross(active, from, to = crossing);
        for (std::size_t i = 0; i + 1 < crossings_.size(); i += 2) {
          const SlabCrossing& left = crossings_[i];
          const SlabCrossing& right = crossings_[i + 1];
          AddTriangle(left.bottom, right.bottom, right.top);
          AddTriangle(left.bottom, right.top, left.top);
        }
        from = to;
      }
    }
  }

 private:
  // The crossings of the active edges with the slab from `bottom` to `top`, from left
  // to right along the bottom (and along the top where they start together).
  void Cross(const std::vector<int>& active, double bottom, double top) {
    crossings_.clear();
    for (int e : active) {
      SlabCrossing c;
      c.bottom = NodeAt(edges_[e], bottom);
      c.top = NodeAt(edges_[e], top);
      crossings_.push_back(c);
    }
    std::sort(crossings_.begin(), crossings_.end(), [this](const SlabCrossing& a, const SlabCrossing& b) {
      return x_[a.bottom] < x_[b.bottom] || (x_[a.bottom] == x_[b.bottom] && x_[a.top] < x_[b.top]);
    });
  }

  // The lowest height strictly inside the slab at which two neighbouring crossings
  // change places; `top` when none do.
  double LowestCrossing(double bottom, double top) const {
    double lowest = top;
    for (std::size_t i = 0; i + 1 < crossings_.size(); ++i) {
      const SlabCrossing& a = crossings_[i];
      const SlabCrossing& b = crossings_[i + 1];
      const double below = x_[a.bottom] - x_[b.bottom], above = x_[a.top] - x_[b.top];
      if (!(below < 0 && above > 0)) continue;
      const double at = bottom + (top - bottom) * (below / (below - above));
      if (at > bottom && at < lowest) lowest = at;
    }
    return lowest;
  }

  int NodeAt(SlabEdge& e, double level) {
    if (level == y_[e.low]) return e.low;
    if (level == y_[e.high]) return e.high;
    if (e.lastNode >= 0 && e.lastLevel == level) return e.lastNode;
    const double t = (level - y_[e.low]) / (y_[e.high] - y_[e.low]);
    x_.push_back(x_[e.low] + t * (x_[e.high] - x_[e.low]));
    y_.push_back(level);
    e.lastNode = static_cast<int>(x_.size()) - 1;
    e.lastLevel = level;
    return e.lastNode;
  }

  // Flat triangles (a trapezoid that narrows to a point) are left out.
  void AddTriangle(int a, int b, int c) {
    if (Orientation(x_[a], y_[a], x_[b], y_[b], x_[c], y_[c]) <= 0) return;
    triangles_.insert(triangles_.end(), {a, b, c});
  }

  std::vector<double>& x_;
  std::vector<double>& y_;
  std::vector<int>& triangles_;
  std::vector<SlabEdge> edges_;
  std::vector<double> levels_;
  std::vector<SlabCrossing> crossings_;
};

}  // namespace

void TriangulateEvenOddRegion(std::vector<double>& x, std::vector<double>& y,
                              const std::vector<std::vector<int>>& loops, std::vector<int>& triangles) {
  SlabTriangulator slabs(x, y, triangles);
  for (const std::vector<int>& loop : loops) slabs.AddLoop(loop);
  slabs.Triangulate();
}
