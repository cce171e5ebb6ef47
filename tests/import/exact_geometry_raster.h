#pragma once
// The copper of a ".gbf" wiring layer drawn with exact geometry, for checking what the
// program builds from it: circles, round-capped strokes and arcs, rectangles, ovals,
// and areas filled by their contours, on a fine bitmap whose pixels count as copper
// when their centre is.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "import/gbf_records.h"

inline constexpr double kExactPi = 3.14159265358979323846;

// A bitmap over a board rectangle whose pixels count as copper when their centre is.
class ExactGeometryRaster {
 public:
  ExactGeometryRaster(double x0, double y0, double x1, double y1, double pixel)
      : x0_(x0),
        y0_(y0),
        pixel_(pixel),
        width_(static_cast<int>(std::lround((x1 - x0) / pixel))),
        height_(static_cast<int>(std::lround((y1 - y0) / pixel))),
        bits_(static_cast<std::size_t>(width_) * height_, 0) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Whether the pixel in column c, row r (from the low-y edge) is copper.
  bool Covered(int c, int r) const { return bits_[static_cast<std::size_t>(r) * width_ + c] != 0; }

  double Fraction() const { return static_cast<double>(std::count(bits_.begin(), bits_.end(), 1)) / bits_.size(); }

  // Fills, on every pixel row between ylo and yhi, the x range `span` gives.
  template <typename Span>
  void FillRows(double ylo, double yhi, Span span) {
    const int r0 = std::max(0, static_cast<int>(std::floor((ylo - y0_) / pixel_ - 0.5)));
    const int r1 = std::min(height_ - 1, static_cast<int>(std::ceil((yhi - y0_) / pixel_ - 0.5)));
    for (int r = r0; r <= r1; ++r) {
      const double y = y0_ + (r + 0.5) * pixel_;
      double a, b;
      if (span(y, a, b)) FillSpan(r, a, b);
    }
  }

  void Disc(double cx, double cy, double radius) {
    FillRows(cy - radius, cy + radius, [&](double y, double& a, double& b) {
      const double d2 = radius * radius - (y - cy) * (y - cy);
      if (d2 < 0) return false;
      a = cx - std::sqrt(d2);
      b = cx + std::sqrt(d2);
      return true;
    });
  }

  // Polygons filled by the even-odd rule (the loops as given, closed).
  void Polygons(const std::vector<std::vector<std::pair<double, double>>>& loops) {
    double ylo = HUGE_VAL, yhi = -HUGE_VAL;
    for (const auto& loop : loops)
      for (const auto& p : loop) {
        ylo = std::min(ylo, p.second);
        yhi = std::max(yhi, p.second);
      }
    const int r0 = std::max(0, static_cast<int>(std::floor((ylo - y0_) / pixel_ - 0.5)));
    const int r1 = std::min(height_ - 1, static_cast<int>(std::ceil((yhi - y0_) / pixel_ - 0.5)));
    std::vector<double> xs;
    for (int r = r0; r <= r1; ++r) {
      const double y = y0_ + (r + 0.5) * pixel_;
      xs.clear();
      for (const auto& loop : loops)
        for (std::size_t i = 0; i < loop.size(); ++i) {
          const auto& p = loop[i];
          const auto& q = loop[(i + 1) % loop.size()];
          if ((p.second <= y) != (q.second <= y))
            xs.push_back(p.first + (y - p.second) * (q.first - p.first) / (q.second - p.second));
        }
      std::sort(xs.begin(), xs.end());
      for (std::size_t i = 0; i + 1 < xs.size(); i += 2) FillSpan(r, xs[i], xs[i + 1]);
    }
  }

  // A stroke of the given width with round ends.
  void Stroke(double x1, double y1, double x2, double y2, double width) {
    const double r = width / 2, length = std::hypot(x2 - x1, y2 - y1);
    Disc(x1, y1, r);
    Disc(x2, y2, r);
    if (length == 0) return;
    const double nx = r * (y2 - y1) / length, ny = -r * (x2 - x1) / length;
    Polygons({{{x1 + nx, y1 + ny}, {x2 + nx, y2 + ny}, {x2 - nx, y2 - ny}, {x1 - nx, y1 - ny}}});
  }

  // An arc stroke: the ring sector between the angles, and round ends.
  void ArcStroke(double cx, double cy, double radius, double a0, double a1, double width) {
    const double lo = std::min(a0, a1), hi = std::max(a0, a1);
    const int steps = std::max(8, static_cast<int>((hi - lo) / (0.2 * kExactPi / 180)));
    std::vector<std::pair<double, double>> ring;
    for (int k = 0; k <= steps; ++k) {
      const double t = lo + (hi - lo) * k / steps;
      ring.push_back({cx + (radius + width / 2) * std::cos(t), cy + (radius + width / 2) * std::sin(t)});
    }
    for (int k = steps; k >= 0; --k) {
      const double t = lo + (hi - lo) * k / steps;
      ring.push_back({cx + (radius - width / 2) * std::cos(t), cy + (radius - width / 2) * std::sin(t)});
    }
    Polygons({ring});
    Disc(cx + radius * std::cos(a0), cy + radius * std::sin(a0), width / 2);
    Disc(cx + radius * std::cos(a1), cy + radius * std::sin(a1), width / 2);
  }

 private:
  void FillSpan(int row, double a, double b) {
    const int c0 = std::max(0, static_cast<int>(std::ceil((a - x0_) / pixel_ - 0.5)));
    const int c1 = std::min(width_ - 1, static_cast<int>(std::floor((b - x0_) / pixel_ - 0.5)));
    if (c0 > c1) return;
    std::fill(bits_.begin() + static_cast<std::ptrdiff_t>(row) * width_ + c0,
              bits_.begin() + static_cast<std::ptrdiff_t>(row) * width_ + c1 + 1, 1);
  }

  double x0_, y0_, pixel_;
  int width_, height_;
  std::vector<unsigned char> bits_;
};

// Draws the records of a ".gbf" wiring layer.
inline void DrawRecords(const std::vector<GbfRecord>& records, ExactGeometryRaster& raster) {
  std::vector<std::vector<std::pair<double, double>>> loops;
  bool inArea = false;
  for (const GbfRecord& r : records) {
    const std::vector<double>& v = r.reals;
    if (r.tag == "CIRW") {
      raster.Disc(v[2], v[3], v[4]);
    } else if (r.tag == "POLY") {
      for (std::size_t i = 2; i + 3 < v.size(); i += 2) raster.Stroke(v[i], v[i + 1], v[i + 2], v[i + 3], v[0]);
    } else if (r.tag == "ARC2") {
      raster.ArcStroke(v[2], v[3], v[6], v[4], v[5], v[0]);
    } else if (r.tag == "RECT") {
      raster.Polygons({{{v[2], v[3]}, {v[2] + v[4], v[3]}, {v[2] + v[4], v[3] + v[5]}, {v[2], v[3] + v[5]}}});
    } else if (r.tag == "OVAL") {
      const double w = v[4], h = v[5], d = std::min(w, h);
      const double half = (std::max(w, h) - d) / 2;
      if (w > h) raster.Stroke(v[2] - half, v[3], v[2] + half, v[3], d);
      else raster.Stroke(v[2], v[3] - half, v[2], v[3] + half, d);
    } else if (r.tag == "AREA") {
      inArea = true;
      loops.assign(1, {});
    } else if (r.tag == "LPC ") {
      loops.emplace_back();
    } else if (r.tag == "LINE" && inArea) {
      loops.back().push_back({v[0], v[1]});
    } else if (r.tag == "ARC " && inArea) {
      const int steps = std::max(1, static_cast<int>(std::fabs(v[3] - v[2]) / (0.2 * kExactPi / 180)));
      for (int k = 0; k < steps; ++k) {
        const double t = v[2] + (v[3] - v[2]) * k / steps;
        loops.back().push_back({v[0] + v[4] * std::cos(t), v[1] + v[4] * std::sin(t)});
      }
    } else if (r.tag == "CIRC" && inArea) {
      if (!loops.back().empty()) loops.emplace_back();  // a circle is a loop of its own
      const int steps = 1800;
      for (int k = 0; k < steps; ++k)
        loops.back().push_back(
            {v[0] + v[2] * std::cos(2 * kExactPi * k / steps), v[1] + v[2] * std::sin(2 * kExactPi * k / steps)});
    } else if (r.tag == "ENDA") {
      raster.Polygons(loops);
      inArea = false;
    }
  }
}
