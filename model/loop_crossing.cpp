#include "model/loop_crossing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/banded_sweep.h"
#include "model/orientation_predicate.h"

namespace {

// Whether point p lies on the segment a-b (its ends included), exactly.
bool OnSegment(double ax, double ay, double bx, double by, double px, double py) {
  return Orientation(ax, ay, bx, by, px, py) == 0 && std::min(ax, bx) <= px && px <= std::max(ax, bx) &&
         std::min(ay, by) <= py && py <= std::max(ay, by);
}

// One edge of a loop, the `index`-th of its `count` edges of some length, from the
// loop's point `start`.
struct Side {
  double x0, y0, x1, y1;
  std::size_t loop, index, count, start;
  double Left() const { return std::min(x0, x1); }
  double Right() const { return std::max(x0, x1); }
  double Low() const { return std::min(y0, y1); }
  double High() const { return std::max(y0, y1); }
};

// Whether the segments share a point, exactly.
bool ShareAPoint(const Side& s, const Side& t) {
  const int abc = Orientation(s.x0, s.y0, s.x1, s.y1, t.x0, t.y0);
  const int abd = Orientation(s.x0, s.y0, s.x1, s.y1, t.x1, t.y1);
  const int cda = Orientation(t.x0, t.y0, t.x1, t.y1, s.x0, s.y0);
  const int cdb = Orientation(t.x0, t.y0, t.x1, t.y1, s.x1, s.y1);
  if (abc * abd < 0 && cda * cdb < 0) return true;
  return OnSegment(s.x0, s.y0, s.x1, s.y1, t.x0, t.y0) || OnSegment(s.x0, s.y0, s.x1, s.y1, t.x1, t.y1) ||
         OnSegment(t.x0, t.y0, t.x1, t.y1, s.x0, s.y0) || OnSegment(t.x0, t.y0, t.x1, t.y1, s.x1, s.y1);
}

// Whether each segment's ends lie strictly on both sides of the other.
bool CrossProperly(const Side& s, const Side& t) {
  const int o1 = Orientation(s.x0, s.y0, s.x1, s.y1, t.x0, t.y0);
  const int o2 = Orientation(s.x0, s.y0, s.x1, s.y1, t.x1, t.y1);
  const int o3 = Orientation(t.x0, t.y0, t.x1, t.y1, s.x0, s.y0);
  const int o4 = Orientation(t.x0, t.y0, t.x1, t.y1, s.x1, s.y1);
  return o1 * o2 < 0 && o3 * o4 < 0;
}

// Whether `next`, the edge after `first`, turns straight back: its end lies on `first`,
// or the start of `first` on it.
bool TurnsBack(const Side& first, const Side& next) {
  return Orientation(first.x0, first.y0, first.x1, first.y1, next.x1, next.y1) == 0 &&
         (OnSegment(first.x0, first.y0, first.x1, first.y1, next.x1, next.y1) ||
          OnSegment(next.x0, next.y0, next.x1, next.y1, first.x0, first.y0));
}

bool Follows(const Side& next, const Side& first) { return next.index == (first.index + 1) % first.count; }

// Whether the two edges meet as the search counts it.
bool Meet(const Side& s, const Side& t, bool touching) {
  if (s.loop == t.loop && (Follows(s, t) || Follows(t, s)))
    return touching && (Follows(t, s) ? TurnsBack(s, t) : TurnsBack(t, s));
  return touching ? ShareAPoint(s, t) : CrossProperly(s, t);
}

// Bands of height the search files its edges in, at the most.
constexpr std::size_t kMaxBands = 4096;

}  // namespace

bool LoopsCross(const CoordinateSide& xs, const CoordinateSide& ys, LoopCrossingSearch& search) {
  search.work = 0;
  search.complete = true;
  // Sized once: grown by doubling, the copies of a pour of a hundred thousand edges
  // took as long as the search itself.
  std::size_t points = 0;
  for (std::size_t l = 0; l < xs.size() && l < ys.size(); ++l) points += std::min(xs[l].size(), ys[l].size());
  std::vector<Side> sides;
  sides.reserve(points);
  for (std::size_t l = 0; l < xs.size() && l < ys.size(); ++l) {
    const std::size_t n = std::min(xs[l].size(), ys[l].size()), first = sides.size();
    for (std::size_t i = 0, kept = 0; i < n; ++i) {
      const std::size_t k = (i + 1) % n;
      const Side side{xs[l][i], ys[l][i], xs[l][k], ys[l][k], l, kept, 0, i};
      if (side.x0 != side.x1 || side.y0 != side.y1) sides.push_back(side), ++kept;
    }
    // Edges are neighbours when they follow each other with no other edge between.
    const std::size_t count = sides.size() - first;
    // Two points enclose nothing: the way back along the way there is not a cut's fault.
    if (search.touching && count < 3) sides.resize(first);
    for (std::size_t e = first; e < sides.size(); ++e) sides[e].count = count;
  }
  std::sort(sides.begin(), sides.end(), [](const Side& p, const Side& q) { return p.Left() < q.Left(); });
  if (sides.empty()) return false;
  std::vector<std::size_t> order(sides.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  const auto boxOf = [&](std::size_t k) {
    const Side& side = sides[k];
    return SweptBox{side.Left(), side.Right(), side.Low(), side.High()};
  };
  bool crossed = false;
  SweepBandedPairs(order, boxOf, kMaxBands, [&](std::size_t j, std::size_t i) {
    const Side &s = sides[j], &t = sides[i];
    if (++search.work > search.workLimit) {
      search.complete = false;
      return false;
    }
    if (t.High() < s.Low() || t.Low() > s.High() || !Meet(s, t, search.touching)) return true;
    const bool leftFirst = !(s.x1 < s.x0);
    search.whereX = leftFirst ? s.x0 : s.x1;
    search.whereY = leftFirst ? s.y0 : s.y1;
    search.loops[0] = s.loop, search.edges[0] = s.start;
    search.loops[1] = t.loop, search.edges[1] = t.start;
    crossed = true;
    return false;
  });
  return crossed;
}

bool LoopCrossesItself(const CoordinateArray& x, const CoordinateArray& y) {
  LoopCrossingSearch search;
  search.touching = true;
  return LoopsCross({x}, {y}, search);
}
