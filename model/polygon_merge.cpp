// Normalising a polygon set. Loops whose boundaries meet (edges that cross, touch or
// run along each other) form groups; each group is replaced by the boundary of the
// region it covers, traced exactly by the region sweep, so shared and collinear edges
// and any number of overlaps give the true union with nothing enlarged. Loops that
// meet no other count by how deeply they lie (even depth material, odd depth none): an
// island of copper in a hole of other copper stays, and a loop that changes nothing
// (an outline within material or in a bare hole, a hole within a hole) goes.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "model/host.h"
#include "model/loop_nesting.h"
#include "model/number_format.h"
#include "model/polygon_boolean.h"
#include "model/region_boundary.h"

namespace {

constexpr double kRelativeTolerance = 1e-12;
// About this many edges per cell of the grid that finds meeting edges.
constexpr double kEdgesPerCell = 2.0;
constexpr double kMaxCells = 4e6;

struct Box {
  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
  void Add(double x, double y) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  bool Contains(const Box& o) const { return o.minX >= minX && o.maxX <= maxX && o.minY >= minY && o.maxY <= maxY; }
};

class LoopGroups {
 public:
  explicit LoopGroups(std::size_t n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), 0); }
  std::size_t Find(std::size_t i) {
    while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
    return i;
  }
  void Join(std::size_t a, std::size_t b) { parent_[Find(a)] = Find(b); }

 private:
  std::vector<std::size_t> parent_;
};

struct Segment {
  double x0, y0, x1, y1;
  std::size_t loop;
};

// Whether two segments share a point, counting points closer than the tolerance as
// shared.
bool SegmentsMeet(const Segment& p, const Segment& q, double tolerance) {
  if (std::max(p.x0, p.x1) + tolerance < std::min(q.x0, q.x1) ||
      std::max(q.x0, q.x1) + tolerance < std::min(p.x0, p.x1) ||
      std::max(p.y0, p.y1) + tolerance < std::min(q.y0, q.y1) ||
      std::max(q.y0, q.y1) + tolerance < std::min(p.y0, p.y1))
    return false;
  // Signs of the cross products, zero within the tolerance (they are lengths times
  // distances from the other segment's line).
  const auto side = [&](double ax, double ay, double bx, double by, double px, double py) {
    const double cross = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    const double limit = tolerance * std::hypot(bx - ax, by - ay);
    return cross > limit ? 1 : cross < -limit ? -1 : 0;
  };
  const int s1 = side(p.x0, p.y0, p.x1, p.y1, q.x0, q.y0);
  const int s2 = side(p.x0, p.y0, p.x1, p.y1, q.x1, q.y1);
  const int s3 = side(q.x0, q.y0, q.x1, q.y1, p.x0, p.y0);
  const int s4 = side(q.x0, q.y0, q.x1, q.y1, p.x1, p.y1);
  if (s1 * s2 < 0 && s3 * s4 < 0) return true;
  // An end on the other segment's line, within its extent.
  const auto within = [&](const Segment& s, double x, double y) {
    return x >= std::min(s.x0, s.x1) - tolerance && x <= std::max(s.x0, s.x1) + tolerance &&
           y >= std::min(s.y0, s.y1) - tolerance && y <= std::max(s.y0, s.y1) + tolerance;
  };
  return (s1 == 0 && within(p, q.x0, q.y0)) || (s2 == 0 && within(p, q.x1, q.y1)) ||
         (s3 == 0 && within(q, p.x0, p.y0)) || (s4 == 0 && within(q, p.x1, p.y1));
}

// Joins the groups of every two loops whose edges meet, looking only at pairs of
// edges that share a cell of a grid over the loops. False, having joined nothing, when
// those pairs are more than the budget has left.
bool JoinMeetingLoops(const CoordinateSide& xs, const CoordinateSide& ys, const std::vector<std::size_t>& loops,
                      const Box& all, double tolerance, LoopGroups& groups, WorkBudget* work) {
  std::vector<Segment> segments;
  for (const std::size_t l : loops) {
    const std::size_t n = std::min(xs[l].size(), ys[l].size());
    for (std::size_t i = 0; i < n; ++i)
      segments.push_back({xs[l][i], ys[l][i], xs[l][(i + 1) % n], ys[l][(i + 1) % n], l});
  }
  const double width = all.maxX - all.minX, height = all.maxY - all.minY;
  const double cells = std::clamp(segments.size() / kEdgesPerCell, 1.0, kMaxCells);
  const double cell =
      std::max(std::sqrt(std::max(width * height, 1e-300) / cells), std::max(width, height) / std::sqrt(kMaxCells));
  const int columns = static_cast<int>(std::min(width / cell, std::sqrt(kMaxCells))) + 1;
  const int rows = static_cast<int>(std::min(height / cell, std::sqrt(kMaxCells))) + 1;
  const auto column = [&](double x) { return std::clamp(static_cast<int>((x - all.minX) / cell), 0, columns - 1); };
  const auto row = [&](double y) { return std::clamp(static_cast<int>((y - all.minY) / cell), 0, rows - 1); };
  std::vector<std::vector<std::size_t>> grid(static_cast<std::size_t>(columns) * rows);
  for (std::size_t s = 0; s < segments.size(); ++s) {
    const Segment& g = segments[s];
    for (int r = row(std::min(g.y0, g.y1) - tolerance); r <= row(std::max(g.y0, g.y1) + tolerance); ++r)
      for (int c = column(std::min(g.x0, g.x1) - tolerance); c <= column(std::max(g.x0, g.x1) + tolerance); ++c)
        grid[static_cast<std::size_t>(r) * columns + c].push_back(s);
  }
  if (work) {
    long long pairs = 0;
    for (const auto& members : grid) {
      const auto m = static_cast<long long>(members.size());
      pairs += m * (m - 1) / 2;
    }
    if (!work->Take(pairs)) return false;
  }
  for (const auto& members : grid)
    for (std::size_t i = 0; i < members.size(); ++i)
      for (std::size_t j = i + 1; j < members.size(); ++j) {
        const Segment& a = segments[members[i]];
        const Segment& b = segments[members[j]];
        if (groups.Find(a.loop) == groups.Find(b.loop)) continue;
        if (SegmentsMeet(a, b, tolerance)) groups.Join(a.loop, b.loop);
      }
  return true;
}

// The first vertex of a loop lies inside the other loop.
bool FirstVertexInside(const CoordinateSide& xs, const CoordinateSide& ys, std::size_t loop, std::size_t other) {
  return PointInPolygon(xs[loop][0], ys[loop][0], xs[other], ys[other]);
}

// Loops that no longer meet are material by how deep they lie: an outline inside an
// odd number of loops lies in a hole (or within another outline) and adds nothing;
// a hole inside an even number of others lies in a hole already and cuts nothing.
// Copper inside a hole of other copper, at an even depth, is an island and stays.
// A lone hole (no loop around it) is left for whoever places it.
void DropLoopsThatChangeNothing(CoordinateSide& xs, CoordinateSide& ys) {
  const std::vector<LoopNesting> nesting = NestLoops(xs, ys);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const int orientation = PolygonOrientation(xs[i], ys[i]);
    const int depth = nesting[i].depth;
    const bool idle = (orientation == kOrientationOutline && depth % 2 == 1) ||
                      (orientation == kOrientationHole && depth >= 2 && depth % 2 == 0);
    if (idle) continue;
    if (kept != i) {
      xs[kept] = std::move(xs[i]);
      ys[kept] = std::move(ys[i]);
    }
    ++kept;
  }
  xs.resize(kept);
  ys.resize(kept);
}

}  // namespace

void MergePolygonSet(CoordinateSide& xs, CoordinateSide& ys, WorkBudget* work) {
  if (xs.size() != ys.size()) return;
  const std::size_t n = xs.size();
  std::vector<int> orientation(n);
  std::vector<Box> boxes(n);
  std::vector<std::size_t> taking;  // loops with an area: the others stay as they are
  Box all;
  double extent = 0;
  for (std::size_t i = 0; i < n; ++i) {
    orientation[i] = PolygonOrientation(xs[i], ys[i]);
    if (orientation[i] == kOrientationDegenerate) continue;
    bool finite = true;
    for (std::size_t k = 0; k < std::min(xs[i].size(), ys[i].size()); ++k) {
      finite &= std::isfinite(xs[i][k]) && std::isfinite(ys[i][k]);
      boxes[i].Add(xs[i][k], ys[i][k]);
    }
    if (!finite) continue;
    taking.push_back(i);
    all.Add(boxes[i].minX, boxes[i].minY);
    all.Add(boxes[i].maxX, boxes[i].maxY);
    extent = std::max({extent, std::fabs(all.minX), std::fabs(all.maxX), std::fabs(all.minY), std::fabs(all.maxY)});
  }
  if (taking.size() < 2) return;
  const double tolerance = kRelativeTolerance * std::max(extent, 1e-300);

  LoopGroups groups(n);
  if (!JoinMeetingLoops(xs, ys, taking, all, tolerance, groups, work)) return;

  std::vector<char> removed(n, 0);
  std::vector<std::size_t> covering;  // the outlines, whose insides can hold islands
  for (const std::size_t i : taking)
    if (orientation[i] == kOrientationOutline) covering.push_back(i);

  // Each group of loops that meet becomes the boundary of what it covers: outlines
  // less holes, or where it holds no outline, the holes together.
  std::vector<std::vector<std::size_t>> members(n);
  for (const std::size_t i : taking)
    if (!removed[i]) members[groups.Find(i)].push_back(i);
  CoordinateSide newX, newY;
  for (const auto& group : members) {
    if (group.size() < 2) continue;
    std::vector<RegionLoop> loops;
    bool outlines = false;
    for (const std::size_t i : group) {
      loops.push_back({&xs[i], &ys[i], orientation[i] == kOrientationHole});
      outlines |= orientation[i] == kOrientationOutline;
    }
    const std::size_t first = newX.size();
    if (!TraceRegionBoundary(loops, outlines ? RegionRule::kOutlinesLessHoles : RegionRule::kHoles, newX, newY)) {
      LogMessage(FillPlaceholders(TranslateText("$LOOPSUNMERGED"), {std::to_string(group.size())}));
      continue;
    }
    for (const std::size_t i : group) removed[i] = 1;
    if (outlines) continue;
    // Traced around the holes: the holes' outer boundaries run clockwise as holes
    // must, and what they enclose without covering turns counter-clockwise, material
    // again, which it is only inside some outline.
    bool enclosed = false;
    for (const std::size_t o : covering)
      enclosed |= boxes[o].Contains(boxes[group[0]]) && FirstVertexInside(xs, ys, group[0], o);
    for (std::size_t k = newX.size(); k-- > first;) {
      ReverseLoop(newX[k], newY[k]);
      if (!enclosed && PolygonOrientation(newX[k], newY[k]) == kOrientationOutline) {
        newX.erase(newX.begin() + static_cast<std::ptrdiff_t>(k));
        newY.erase(newY.begin() + static_cast<std::ptrdiff_t>(k));
      }
    }
  }

  CoordinateSide keptX, keptY;
  for (std::size_t i = 0; i < n; ++i) {
    if (removed[i]) continue;
    keptX.push_back(std::move(xs[i]));
    keptY.push_back(std::move(ys[i]));
  }
  for (std::size_t k = 0; k < newX.size(); ++k) {
    keptX.push_back(std::move(newX[k]));
    keptY.push_back(std::move(newY[k]));
  }
  DropLoopsThatChangeNothing(keptX, keptY);
  xs = std::move(keptX);
  ys = std::move(keptY);
}
