#pragma once
// A uniform grid over the points that can block an ear of the loop builder (reflex
// positions of the merged loop and the nodes of holes not yet bridged), so that an
// ear test visits only the points in the cells the ear triangle covers instead of
// the whole loop. Entries are position numbers; a visitor may drop an entry for good
// (a clipped position never comes back).
#include <cmath>
#include <vector>

class EarCandidateGrid {
 public:
  // An empty grid over the box, with cells sized for about `points` entries.
  void Reset(double minX, double minY, double maxX, double maxY, std::size_t points);
  // Enters a position; one already in the grid stays where it is.
  void Insert(int position, double x, double y);

  // Calls visit(position) for every entry in a cell the triangle touches. The visitor
  // returns false to remove the entry from the grid.
  template <typename Visit>
  void ForEachNearTriangle(const double (&x)[3], const double (&y)[3], Visit visit);

 private:
  int Column(double x) const;
  int Row(double y) const;
  // The smallest and largest x of the triangle within the band y0 <= y <= y1.
  static bool BandExtent(const double (&x)[3], const double (&y)[3], double y0, double y1, double& left, double& right);

  double minX_ = 0, minY_ = 0, cell_ = 1;
  int columns_ = 1, rows_ = 1;
  std::vector<int> head_;      // first entry of each cell, -1 when empty
  std::vector<int> link_;      // per position: the next entry of its cell
  std::vector<char> present_;  // per position: in the grid (a position is entered once)
};

template <typename Visit>
void EarCandidateGrid::ForEachNearTriangle(const double (&x)[3], const double (&y)[3], Visit visit) {
  const double bottom = std::fmin(y[0], std::fmin(y[1], y[2]));
  const double top = std::fmax(y[0], std::fmax(y[1], y[2]));
  if (!(bottom <= top)) return;  // not a number
  // Points on the ear's edges count as inside it: the bands are widened a little so
  // that rounding in the band extents never loses their cells.
  const double margin = cell_ * 1e-9;
  const int r0 = Row(bottom - margin), r1 = Row(top + margin);
  for (int r = r0; r <= r1; ++r) {
    const double y0 = minY_ + r * cell_, y1 = y0 + cell_;
    double left, right;
    if (!BandExtent(x, y, std::fmax(y0, bottom) - margin, std::fmin(y1, top) + margin, left, right)) continue;
    const int c0 = Column(left - margin), c1 = Column(right + margin);
    for (int c = c0; c <= c1; ++c) {
      int* slot = &head_[static_cast<std::size_t>(r) * columns_ + c];
      while (*slot >= 0) {
        const int position = *slot;
        if (visit(position)) {
          slot = &link_[position];
        } else {
          *slot = link_[position];
          link_[position] = -1;
          present_[position] = 0;
        }
      }
    }
  }
}
