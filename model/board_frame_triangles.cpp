#include "model/board_frame_triangles.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "model/divide_tria.h"
#include "model/orientation_predicate.h"

namespace {

// Pockets between the hull and the loop no deeper than this share of the loop's extent
// are taken as flat.
constexpr double kPocketShare = 1e-7;

class FrameAroundLoop {
 public:
  FrameAroundLoop(CDivideTria& tria, const int (&corners)[4], const std::vector<int>& loop)
      : tria_(tria), corners_(corners), loop_(loop), x_(tria.NodeX()), y_(tria.NodeY()) {}

  bool Triangulate() {
    if (loop_.size() < 3) return false;
    std::vector<int> hull = ConvexHull();
    if (hull.size() < 3) return false;
    // A simple loop meets the corners of its hull in the hull's own order.
    std::rotate(hull.begin(), std::min_element(hull.begin(), hull.end()), hull.end());
    if (std::adjacent_find(hull.begin(), hull.end(), [](int a, int b) { return a >= b; }) != hull.end()) return false;
    AddCornerFans(hull);
    double minX = X(hull[0]), maxX = minX, minY = Y(hull[0]), maxY = minY;
    for (int p : hull) {
      minX = std::min(minX, X(p)), maxX = std::max(maxX, X(p));
      minY = std::min(minY, Y(p)), maxY = std::max(maxY, Y(p));
    }
    AddPockets(hull, kPocketShare * std::hypot(maxX - minX, maxY - minY));
    return true;
  }

 private:
  int Turn(int a, int b, int c) const {  // of loop positions
    return Orientation(X(a), Y(a), X(b), Y(b), X(c), Y(c));
  }
  double X(int position) const { return x_[loop_[position]]; }
  double Y(int position) const { return y_[loop_[position]]; }

  // The loop positions at the corners of its convex hull, counter-clockwise; points on
  // the hull's edges are not corners.
  std::vector<int> ConvexHull() const {
    std::vector<int> order(loop_.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [this](int a, int b) { return X(a) < X(b) || (X(a) == X(b) && Y(a) < Y(b)); });
    std::vector<int> hull;
    const auto add = [&](int p, std::size_t keep) {
      while (hull.size() >= keep + 2 && Turn(hull[hull.size() - 2], hull.back(), p) <= 0) hull.pop_back();
      hull.push_back(p);
    };
    for (int p : order) add(p, 0);  // the lower chain, from the left
    const std::size_t lower = hull.size() - 1;
    for (auto p = order.rbegin() + 1; p != order.rend(); ++p) add(*p, lower);  // the upper one back
    hull.pop_back();                                                           // the first point once more
    return hull;
  }

  // The frame corner an edge of the hull faces, by the quarter its outward normal
  // points into: (dy, -dx) for a counter-clockwise edge (dx, dy). The corner lies
  // beyond the edge's line, so the triangle from the edge to it lies outside the hull.
  static int Quarter(double dx, double dy) {
    if (dy > 0 && dx <= 0) return 0;  // up and right: the corner at maximum x and y
    if (dy <= 0 && dx < 0) return 1;  // up and left
    if (dy < 0 && dx >= 0) return 2;  // down and left: the corner at minimum x and y
    return 3;                         // down and right
  }
  int Corner(int quarter) const { return corners_[(quarter + 2) % 4]; }

  // Each hull edge with the corner it faces; where the facing corner changes at a
  // hull corner, the frame edge between the two corners with that hull corner.
  void AddCornerFans(const std::vector<int>& hull) {
    const std::size_t h = hull.size();
    const auto quarterOf = [&](std::size_t i) {
      const int a = hull[i], b = hull[(i + 1) % h];
      return Quarter(X(b) - X(a), Y(b) - Y(a));
    };
    int quarter = quarterOf(0);
    for (std::size_t i = 0; i < h; ++i) {
      const int a = loop_[hull[i]], b = loop_[hull[(i + 1) % h]];
      tria_.AppendTriangle(a, Corner(quarter), b);
      const int next = quarterOf((i + 1) % h);
      for (; quarter != next; quarter = (quarter + 1) % 4)
        tria_.AppendTriangle(b, Corner(quarter), Corner(quarter + 1));
    }
  }

  // The polygons between each hull edge and the stretch of loop it spans, unless that
  // stretch runs along the edge, within `tolerance`: a pocket no deeper than rounding
  // (a fine arc's points rounded to a file's digits) is no shape, and triangulating
  // such slivers of next to no area only fails.
  void AddPockets(const std::vector<int>& hull, double tolerance) {
    const int n = static_cast<int>(loop_.size());
    for (std::size_t i = 0; i < hull.size(); ++i) {
      const int from = hull[i], to = i + 1 < hull.size() ? hull[i + 1] : hull[0] + n;
      if (to - from < 2) continue;
      const double ax = X(from), ay = Y(from), bx = X(to % n), by = Y(to % n);
      const double length = std::hypot(bx - ax, by - ay);
      bool flat = true;
      for (int p = from + 1; p < to && flat; ++p) {
        if (Turn(from, to % n, p % n) == 0) continue;
        const double cross = (bx - ax) * (Y(p % n) - ay) - (by - ay) * (X(p % n) - ax);
        flat = std::fabs(cross) <= tolerance * length;
      }
      if (flat) continue;
      // The stretch runs counter-clockwise about the board, so clockwise about the
      // pocket: taken backwards it is the pocket's outline.
      std::vector<int> pocket;
      for (int p = to; p >= from; --p) pocket.push_back(loop_[p % n]);
      tria_.AppendPolygon(pocket, {});
    }
  }

  CDivideTria& tria_;
  const int (&corners_)[4];
  const std::vector<int>& loop_;
  const std::vector<double>& x_;
  const std::vector<double>& y_;
};

}  // namespace

bool TriangulateFrameAroundLoop(CDivideTria& tria, const int (&corners)[4], const std::vector<int>& loop) {
  return FrameAroundLoop(tria, corners, loop).Triangulate();
}
