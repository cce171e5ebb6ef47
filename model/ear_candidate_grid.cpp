/*
 * Sorts points into square cells and works out how far a triangle reaches within one row of them.
 * Reset must come first, since it sizes the cells and empties the lists. Each cell is a linked
 * list threaded through arrays indexed by position number, so entering a point allocates nothing
 * once those arrays are long enough.
 */
#include "model/ear_candidate_grid.h"

#include <algorithm>

namespace {

// Enough cells for the largest loops without a grid that outgrows its points.
constexpr double kPointsPerCell = 2.0;
constexpr int kMaxCellsPerSide = 4096;

}  // namespace

void EarCandidateGrid::Reset(double minX, double minY, double maxX, double maxY, std::size_t points) {
  const double width = maxX - minX, height = maxY - minY;
  minX_ = std::isfinite(minX) ? minX : 0;
  minY_ = std::isfinite(minY) ? minY : 0;
  const double span = std::fmax(width, height);
  // The negated test also catches a span that is not a number; such a box, or a single point, gets
  // one cell for everything.
  if (!(span > 0) || !std::isfinite(span)) {
    cell_ = 1;
    columns_ = rows_ = 1;
  } else {
    const double cells = std::max(1.0, static_cast<double>(points) / kPointsPerCell);
    // Square cells; a flat box still gets a sensible size from its longer side.
    const double area = std::fmax(width * height, span * span / cells);
    // A box 100 wide and 0 high with 200 points: 100 cells, area 100, cell size 1, so 101 columns
    // and 1 row.
    cell_ = std::sqrt(area / cells);
    columns_ = static_cast<int>(std::clamp(std::floor(width / cell_) + 1, 1.0, 1.0 * kMaxCellsPerSide));
    rows_ = static_cast<int>(std::clamp(std::floor(height / cell_) + 1, 1.0, 1.0 * kMaxCellsPerSide));
    // Where the clamp cut the number of columns or rows, the cells grow until they span the box
    // again.
    cell_ = std::fmax(cell_, std::fmax(width / columns_, height / rows_) * (1 + 1e-12));
  }
  head_.assign(static_cast<std::size_t>(columns_) * rows_, -1);
  link_.clear();
  present_.clear();
}

int EarCandidateGrid::Column(double x) const {
  const double c = std::floor((x - minX_) / cell_);
  // Points outside the box fall into the border cells, and comparing before the cast keeps huge
  // values out of int.
  if (!(c > 0)) return 0;
  return c < columns_ - 1 ? static_cast<int>(c) : columns_ - 1;
}

int EarCandidateGrid::Row(double y) const {
  const double r = std::floor((y - minY_) / cell_);
  if (!(r > 0)) return 0;
  return r < rows_ - 1 ? static_cast<int>(r) : rows_ - 1;
}

void EarCandidateGrid::Insert(int position, double x, double y) {
  if (position < 0) return;
  if (link_.size() <= static_cast<std::size_t>(position)) {
    link_.resize(position + 1, -1);
    present_.resize(position + 1, 0);
  }
  if (present_[position]) return;
  present_[position] = 1;
  int& head = head_[static_cast<std::size_t>(Row(y)) * columns_ + Column(x)];
  link_[position] = head;
  head = position;
}

// The extremes of a triangle cut by a band lie at corners inside the band or where edges cross its
// borders, so only those are taken.
bool EarCandidateGrid::BandExtent(const double (&x)[3], const double (&y)[3], double y0, double y1, double& left,
                                  double& right) {
  left = HUGE_VAL;
  right = -HUGE_VAL;
  const auto take = [&](double v) {
    left = std::fmin(left, v);
    right = std::fmax(right, v);
  };
  for (int i = 0; i < 3; ++i) {
    if (y[i] >= y0 && y[i] <= y1) take(x[i]);
    const int j = (i + 1) % 3;
    const double lo = std::fmin(y[i], y[j]), hi = std::fmax(y[i], y[j]);
    // A level edge adds nothing beyond its corners and would divide by zero below.
    if (!(hi > lo)) continue;
    for (const double level : {y0, y1}) {
      if (level > lo && level < hi) take(x[i] + (x[j] - x[i]) * (level - y[i]) / (y[j] - y[i]));
    }
  }
  return left <= right;
}
