// Copper layers written by open-source PCB tools convert without a message, and the
// copper the ".gbf" records describe covers the board as much as an independent
// renderer (gerbv, at 5 and 25 times the resolution of a 1000-pixel-wide picture)
// found. The records are drawn here with exact geometry: circles, round-capped
// strokes and arcs, rectangles, ovals, and areas filled by their contours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "import/gerber_import.h"
#include "tests/import/gbf_test_util.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A bitmap over a board rectangle whose pixels count as copper when their centre is.
class CoverageRaster {
 public:
  CoverageRaster(double x0, double y0, double x1, double y1, double pixel)
      : x0_(x0), y0_(y0), pixel_(pixel),
        width_(static_cast<int>(std::lround((x1 - x0) / pixel))),
        height_(static_cast<int>(std::lround((y1 - y0) / pixel))),
        bits_(static_cast<std::size_t>(width_) * height_, 0) {}

  double Fraction() const {
    return static_cast<double>(std::count(bits_.begin(), bits_.end(), 1)) / bits_.size();
  }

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
    const int steps = std::max(8, static_cast<int>((hi - lo) / (0.2 * kPi / 180)));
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
void DrawRecords(const std::vector<GbfRecord>& records, CoverageRaster& raster) {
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
      const int steps = std::max(1, static_cast<int>(std::fabs(v[3] - v[2]) / (0.2 * kPi / 180)));
      for (int k = 0; k < steps; ++k) {
        const double t = v[2] + (v[3] - v[2]) * k / steps;
        loops.back().push_back({v[0] + v[4] * std::cos(t), v[1] + v[4] * std::sin(t)});
      }
    } else if (r.tag == "ENDA") {
      raster.Polygons(loops);
      inArea = false;
    }
  }
}

struct Layer {
  const char* file;
  double x0, y0, x1, y1;  // board rectangle, metres
  double pixel;
  double reference;  // gerbv's supersampled copper fraction
  int areas, circles;
};

TEST(RealGerber, CopperLayersConvertAndCoverTheBoardAsRendered) {
  RecordingHost host;
  TempDir dir;
  const Layer layers[] = {
      {"StickHub-F_Cu.gbr", 0.14175, -0.120, 0.15825, -0.080, 10e-6, 0.636973, 585, 551},
      {"StickHub-B_Cu.gbr", 0.14175, -0.120, 0.15825, -0.080, 10e-6, 0.739933, 783, 707},
      {"LED.top.gbr", 0, 0, 0.0889, 0.08382, 20e-6, 0.050120, 81, 98},
      {"LED.bottom.gbr", 0, 0, 0.0889, 0.08382, 20e-6, 0.040197, 19, 98},
  };
  for (const Layer& layer : layers) {
    const std::string out = (dir / (std::string(layer.file) + ".gbf")).string();
    ASSERT_TRUE(ConvertGerberToGbf(std::string(KALVO_TESTDATA_DIR) + "/import/" + layer.file, out));
    std::vector<GbfRecord> records;
    ASSERT_TRUE(ReadGbfRecords(out, records)) << layer.file;
    EXPECT_EQ(std::count_if(records.begin(), records.end(), [](auto& r) { return r.tag == "AREA"; }),
              layer.areas) << layer.file;
    EXPECT_EQ(std::count_if(records.begin(), records.end(), [](auto& r) { return r.tag == "CIRW"; }),
              layer.circles) << layer.file;
    CoverageRaster raster(layer.x0, layer.y0, layer.x1, layer.y1, layer.pixel);
    DrawRecords(records, raster);
    EXPECT_NEAR(raster.Fraction(), layer.reference, 0.0005) << layer.file;
  }
  EXPECT_TRUE(host.messages.empty());
}

}  // namespace
