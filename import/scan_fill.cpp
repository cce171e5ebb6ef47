// Decomposing a filled area into horizontal strips: the boundary pieces are
// flattened into closed polygons, which horizontal scan lines cut into spans.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "import/gm2d_entity.h"
#include "import/import_units.h"
#include "model/pi.h"

namespace {

constexpr double kArcStep = kPi / 12;  // arcs and circles
constexpr double kOvalStep = kPi / 8;  // the caps of ovals
constexpr double kTolerance = 1e-6;
constexpr double kMaxLinesPerBand = 1e6;
constexpr double kMaxArcChords = 240;

struct Crossing {
  double x;
  double direction;
  int counter;
};

class ScanFiller {
 public:
  ScanFiller(Gm2DArea& area, double stripHeight, bool nonzero) : area_(area), h_(stripHeight), nonzero_(nonzero) {}

  void Run() {
    Flatten();
    breakpoints_.push_back(lowest_);
    breakpoints_.push_back(highest_);
    SortBreakpoints();
    IndexEdges();
    double bottom = breakpoints_.front();
    for (std::size_t i = 1; i < breakpoints_.size(); ++i) {
      const double top = breakpoints_[i];
      if (top < bottom + h_) continue;
      const double height = top - bottom;
      const double lines = std::floor(height / h_);
      // Corrupt geometry (not a number, or bands millions of strips tall) is not filled.
      if (!(lines <= kMaxLinesPerBand)) return;
      const int m = std::max(1, static_cast<int>(lines));
      const double s = height / m;
      for (int j = 0; j < m; ++j) FillLine(bottom + s / 2 + j * s, s);
      bottom = top;
    }
  }

 private:
  void Append(double x, double y) {
    xs_.push_back(x);
    ys_.push_back(y);
    ends_.push_back(false);
    lowest_ = std::min(lowest_, y);
    highest_ = std::max(highest_, y);
  }

  // Sorted, and of levels within the tolerance of each other only the lowest.
  void SortBreakpoints() {
    HeapSortDoubles(breakpoints_.data(), static_cast<int>(breakpoints_.size()));
    std::size_t kept = 0;
    for (std::size_t i = 0; i < breakpoints_.size(); ++i)
      if (kept == 0 || std::fabs(breakpoints_[i] - breakpoints_[kept - 1]) > kTolerance)
        breakpoints_[kept++] = breakpoints_[i];
    breakpoints_.resize(kept);
  }

  // The edges that scan lines can cross, by their lowest point, so that each line
  // looks only at the edges spanning it.
  void IndexEdges() {
    for (std::size_t i = 0; i + 1 < xs_.size(); ++i) {
      if (ends_[i] || std::fabs(ys_[i + 1] - ys_[i]) <= kTolerance) continue;
      byBottom_.push_back(i);
    }
    std::sort(byBottom_.begin(), byBottom_.end(), [this](std::size_t a, std::size_t b) {
      return std::min(ys_[a], ys_[a + 1]) < std::min(ys_[b], ys_[b + 1]);
    });
  }

  // Closes the contour that began at contourStart_ with the pen.
  void CloseContour() {
    Append(penX_, penY_);
    ends_.back() = true;
    if (nonzero_) {
      const auto n = static_cast<int>(xs_.size() - contourStart_);
      OrientPolygon(xs_.data() + contourStart_, ys_.data() + contourStart_, n, closed_ == 0);
    }
    ++closed_;
    contourStart_ = xs_.size();
  }

  void Flatten() {
    int contour = area_.Boundary.front()->Contour;
    for (const Gm2DEntity* piece : area_.Boundary) {
      if (piece->Contour != contour) {
        CloseContour();
        contour = piece->Contour;
      }
      switch (piece->GetType()) {
        case kGm2DSegment: FlattenSegment(static_cast<const Gm2DSegment&>(*piece)); break;
        case kGm2DArc: FlattenArc(static_cast<const Gm2DArc&>(*piece)); break;
        case kGm2DCircle: FlattenCircle(static_cast<const Gm2DCircle&>(*piece)); break;
        case kGm2DRectangle: FlattenRectangle(static_cast<const Gm2DRectangle&>(*piece)); break;
        case kGm2DOval: FlattenOval(static_cast<const Gm2DOval&>(*piece)); break;
        default: break;
      }
    }
    CloseContour();
  }

  void SetPen(double x, double y) {
    penX_ = x;
    penY_ = y;
  }

  void FlattenSegment(const Gm2DSegment& s) {
    Append(s.Start.x, s.Start.y);
    SetPen(s.End.x, s.End.y);
    if (std::fabs(s.End.y - s.Start.y) < kTolerance) breakpoints_.push_back(s.Start.y);
  }

  void FlattenArc(const Gm2DArc& a) {
    const double sweep = a.EndAngle - a.StartAngle;
    // Sweeps beyond ten turns (only corrupt files hold them) are cut to ten.
    const double chords = std::floor(std::fabs(sweep) / kArcStep + 0.01);
    const int n = chords >= 1 ? static_cast<int>(std::min(chords, kMaxArcChords)) : 1;
    const double r = std::hypot(a.Start.x - a.Centre.x, a.Start.y - a.Centre.y);
    Append(a.Start.x, a.Start.y);
    for (int k = 1; k < n; ++k) {
      const double t = a.StartAngle + k * sweep / n;
      Append(a.Centre.x + r * std::cos(t), a.Centre.y + r * std::sin(t));
    }
    SetPen(a.End.x, a.End.y);
  }

  void FlattenCircle(const Gm2DCircle& c) {
    const double r = std::fabs(c.Radius);
    for (int k = 0; k < 24; ++k)
      Append(c.Centre.x + r * std::cos(k * kArcStep), c.Centre.y + r * std::sin(k * kArcStep));
    SetPen(c.Centre.x + r, c.Centre.y);
  }

  void FlattenRectangle(const Gm2DRectangle& r) {
    const double x = r.Corner.x, y = r.Corner.y;
    Append(x, y);
    Append(x + r.Width, y);
    Append(x + r.Width, y + r.Height);
    Append(x, y + r.Height);
    SetPen(x, y);
  }

  // Half circles of radius b around (cx, cy), 8 points from angle `from` on.
  void AppendCap(double cx, double cy, double b, double from) {
    for (int k = 0; k < 8; ++k) {
      const double t = from + k * kOvalStep;
      Append(cx + b * std::cos(t), cy + b * std::sin(t));
    }
  }

  void FlattenOval(const Gm2DOval& o) {
    const double a = o.Width / 2, b = o.Height / 2;
    const double cx = o.Centre.x, cy = o.Centre.y;
    if (a > b) {
      const double c = a - b;
      Append(cx + c, cy - b);
      AppendCap(cx + c, cy, b, -3 * kOvalStep);
      Append(cx - c, cy + b);
      AppendCap(cx - c, cy, b, 5 * kOvalStep);
      SetPen(cx + c, cy - b);
    } else {
      const double c = b - a;
      Append(cx + a, cy + c);
      AppendCap(cx, cy + c, a, kOvalStep);
      Append(cx - a, cy - c);
      AppendCap(cx, cy - c, a, 9 * kOvalStep);
      SetPen(cx + a, cy + c);
    }
  }

  void AddCrossing(double x, double direction) {
    if (!nonzero_) {
      for (const Crossing& c : crossings_)
        if (std::fabs(c.x - x) <= kTolerance) return;
      crossings_.push_back({x, direction, 1});
      return;
    }
    bool merged = false;
    for (Crossing& c : crossings_) {
      if (std::fabs(c.x - x) > kTolerance) continue;
      const bool opposite = direction * c.direction < 0;
      c.counter = opposite || c.counter <= 0 ? -(std::abs(c.counter) + 1) : std::abs(c.counter) + 1;
      merged = true;
    }
    if (!merged) crossings_.push_back({x, direction, 1});
  }

  void FillLine(double y, double stripHeight) {
    crossings_.clear();
    // Lines come from the bottom up: edges start spanning them in the order of their
    // lowest points and stop for good once below a line.
    while (nextEdge_ < byBottom_.size() && std::min(ys_[byBottom_[nextEdge_]], ys_[byBottom_[nextEdge_] + 1]) <= y)
      active_.push_back(byBottom_[nextEdge_++]);
    active_.erase(
        std::remove_if(active_.begin(), active_.end(), [&](std::size_t i) { return std::max(ys_[i], ys_[i + 1]) < y; }),
        active_.end());
    // In boundary order, as the crossings merge by the order they are met in.
    std::sort(active_.begin(), active_.end());
    for (const std::size_t i : active_) {
      const double x0 = xs_[i], y0 = ys_[i], x1 = xs_[i + 1], y1 = ys_[i + 1];
      if (y < std::min(y0, y1) || y > std::max(y0, y1)) continue;
      const double x = std::fabs(x1 - x0) < kTolerance ? x0 : x0 + (y - y0) * (x1 - x0) / (y1 - y0);
      AddCrossing(x, y1 - y0);
    }
    if (nonzero_) {
      crossings_.erase(
          std::remove_if(crossings_.begin(), crossings_.end(), [](const Crossing& c) { return c.counter == -2; }),
          crossings_.end());
      SortCrossings();
      for (std::size_t i = 0; i + 1 < crossings_.size();) {
        if (crossings_[i].direction < 0 && crossings_[i + 1].direction > 0) {
          AddStrip(crossings_[i].x, crossings_[i + 1].x, y, stripHeight);
          i += 2;
        } else {
          ++i;
        }
      }
    } else {
      std::sort(crossings_.begin(), crossings_.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
      for (std::size_t i = 0; i + 1 < crossings_.size(); i += 2)
        AddStrip(crossings_[i].x, crossings_[i + 1].x, y, stripHeight);
    }
  }

  // By x; crossings within the tolerance of the first of a run by direction, lowest
  // first.
  void SortCrossings() {
    std::sort(crossings_.begin(), crossings_.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    for (std::size_t i = 0; i < crossings_.size();) {
      std::size_t j = i + 1;
      while (j < crossings_.size() && crossings_[j].x - crossings_[i].x <= kTolerance) ++j;
      std::stable_sort(crossings_.begin() + static_cast<std::ptrdiff_t>(i),
                       crossings_.begin() + static_cast<std::ptrdiff_t>(j),
                       [](const Crossing& a, const Crossing& b) { return a.direction < b.direction; });
      i = j;
    }
  }

  void AddStrip(double x1, double x2, double y, double height) { area_.Strips.push_back({x1, y, 0, x2, y, 0, height}); }

  Gm2DArea& area_;
  const double h_;
  const bool nonzero_;
  std::vector<double> xs_, ys_;
  std::vector<bool> ends_;
  std::vector<double> breakpoints_;
  std::vector<Crossing> crossings_;
  std::vector<std::size_t> byBottom_;  // spanning edges by their lowest point
  std::size_t nextEdge_ = 0;           // the first of them not yet met by a line
  std::vector<std::size_t> active_;    // the edges that may span the current line
  std::size_t contourStart_ = 0;
  int closed_ = 0;
  double penX_ = 0, penY_ = 0;
  double lowest_ = HUGE_VAL, highest_ = -HUGE_VAL;
};

}  // namespace

bool Gm2DArea::ScanFill(double stripHeight, int fillLevel) {
  if (Boundary.empty()) return false;
  // A strip height that is not a positive number would never end the bands.
  if (!(stripHeight > 0) || !std::isfinite(stripHeight)) return false;
  ScanFiller(*this, stripHeight, fillLevel >= 2).Run();
  return true;
}

bool OrientPolygon(double* x, double* y, int n, bool wantCounterClockwise) {
  if (n <= 2) return true;
  double s = 0;
  for (int i = 0; i < n; ++i) {
    const int previous = i == 0 ? n - 1 : i - 1;
    s += (x[previous] - x[i]) * (y[i] + y[previous]);
  }
  if ((wantCounterClockwise && s < 0) || (!wantCounterClockwise && s > 0)) {
    std::reverse(x, x + n);
    std::reverse(y, y + n);
    return true;
  }
  return false;
}
