#include "import/coverage_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "model/atomic_file.h"
#include "model/bmp24.h"
#include "model/text_file.h"

namespace {

// A pixel index from a pixel coordinate, kept within [lo, hi] (also for infinities).
// Sub-rows per pixel row over which loops are sampled; along each the covered part of
// every pixel is exact.
constexpr int kSubRows = 16;

int ClampIndex(double v, int lo, int hi) {
  if (!(v > lo)) return lo;
  if (!(v < hi)) return hi;
  return static_cast<int>(v);
}

}  // namespace

CoverageRaster::CoverageRaster(int width, int height, double x0, double y0, double spanX, double spanY,
                               std::vector<std::uint8_t>& pixels)
    : width_(width), height_(height), x0_(x0), y0_(y0), sx_(width / spanX), sy_(height / spanY), pixels_(pixels) {
  pixels_.assign(static_cast<std::size_t>(width) * height * 4, 0);
}

void CoverageRaster::FillTriangle(double ax, double ay, double bx, double by, double cx, double cy,
                                  std::uint8_t value) {
  double x[3] = {(ax - x0_) * sx_, (bx - x0_) * sx_, (cx - x0_) * sx_};
  double y[3] = {(ay - y0_) * sy_, (by - y0_) * sy_, (cy - y0_) * sy_};
  const double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
  if (!(std::fabs(area) > 0) || !std::isfinite(area)) return;
  if (area < 0) std::swap(x[1], x[2]), std::swap(y[1], y[2]);  // counter-clockwise
  const double yMin = std::min({y[0], y[1], y[2]}), yMax = std::max({y[0], y[1], y[2]});
  const int r0 = ClampIndex(std::ceil(yMin - 0.5), 0, height_);
  const int r1 = ClampIndex(std::floor(yMax - 0.5), -1, height_ - 1);
  for (int r = r0; r <= r1; ++r) {
    const double yc = r + 0.5;
    double left = -HUGE_VAL, right = HUGE_VAL;
    bool empty = false;
    for (int e = 0; e < 3 && !empty; ++e) {
      const int f = (e + 1) % 3;
      const double dy = y[f] - y[e];
      if (dy == 0) {
        // Inside lies above an edge running right, below one running left; a centre
        // on the edge counts for the edge running left only.
        const double side = (x[f] - x[e]) * (yc - y[e]);
        empty = side < 0 || (side == 0 && x[f] > x[e]);
        continue;
      }
      // The crossing is computed from the lower end, so that two triangles sharing
      // the edge find the same value.
      const int lo = dy > 0 ? e : f, hi = dy > 0 ? f : e;
      const double xb = x[lo] + (x[hi] - x[lo]) * (yc - y[lo]) / (y[hi] - y[lo]);
      if (dy > 0) right = std::min(right, xb);  // inside: left of an upward edge
      else left = std::max(left, xb);
    }
    if (empty) continue;
    // Centres on a left bound count, centres on a right bound do not.
    const int c0 = ClampIndex(std::ceil(left - 0.5), 0, width_);
    const int c1 = ClampIndex(std::ceil(right - 0.5) - 1, -1, width_ - 1);
    std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(r) * width_ + c0) * 4;
    for (int c = c0; c <= c1; ++c, p += 4) p[0] = p[1] = p[2] = value, p[3] = 255;
  }
}

void CoverageRaster::FillLoops(const std::vector<double>& x, const std::vector<double>& y, const std::vector<int>& from,
                               const std::vector<int>& to, std::uint8_t value, const ImportProgress& progress) {
  // An edge crosses the sub-rows whose centre lies at or above its lower end and
  // below its upper end; it is filed under the first pixel row it reaches. The edges
  // are counted per first row, then their numbers put in place by row (a comparison
  // sort of tens of millions of edges takes seconds); an edge is worked out again when
  // its row takes it in, so that only the edges of the rows at hand are held whole,
  // not tens of millions of them.
  struct Edge {
    double x0, y0, y1, slope;  // pixel units; x at height y is x0 + (y - y0) * slope
    int last;                  // the last pixel row it reaches
    int winding;               // +1 running upwards, -1 downwards
  };
  const std::size_t n = std::min({from.size(), to.size(), std::size_t{UINT32_MAX}});
  // Copper of millions of pads has tens of millions of edges: taking them in is the
  // first part of the work told, the rows the rest.
  constexpr std::size_t kEdgesPerReport = std::size_t{1} << 16;
  constexpr double kEdgeShare = 0.2;
  // Edge i in pixel units, lower end first, with its first row; false for one that
  // crosses no row of the bitmap.
  const auto place = [&](std::size_t i, Edge& edge, int& firstRow) {
    const std::size_t a = static_cast<std::size_t>(from[i]), b = static_cast<std::size_t>(to[i]);
    if (a >= x.size() || b >= x.size() || a >= y.size() || b >= y.size()) return false;
    double xa = (x[a] - x0_) * sx_, ya = (y[a] - y0_) * sy_;
    double xb = (x[b] - x0_) * sx_, yb = (y[b] - y0_) * sy_;
    if (!std::isfinite(xa) || !std::isfinite(ya) || !std::isfinite(xb) || !std::isfinite(yb) || ya == yb) return false;
    const int winding = yb > ya ? 1 : -1;
    if (yb < ya) std::swap(xa, xb), std::swap(ya, yb);
    firstRow = ClampIndex(std::floor(ya), 0, height_);
    const int last = ClampIndex(std::ceil(yb) - 1, -1, height_ - 1);
    if (firstRow > last) return false;
    edge = {xa, ya, yb, (xb - xa) / (yb - ya), last, winding};
    return true;
  };
  std::vector<std::size_t> rowStart(static_cast<std::size_t>(height_) + 1, 0);
  Edge edge{};
  int firstRow = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i % kEdgesPerReport == 0 &&
        !progress.Report(ImportStep::Building, kEdgeShare / 2 * static_cast<double>(i) / static_cast<double>(n)))
      return;
    if (place(i, edge, firstRow)) ++rowStart[static_cast<std::size_t>(firstRow) + 1];
  }
  for (std::size_t r = 1; r < rowStart.size(); ++r) rowStart[r] += rowStart[r - 1];
  std::vector<std::uint32_t> byRow(rowStart.back());
  {
    std::vector<std::size_t> next(rowStart.begin(), rowStart.end() - 1);
    for (std::size_t i = 0; i < n; ++i) {
      if (i % kEdgesPerReport == 0 &&
          !progress.Report(ImportStep::Building,
                           kEdgeShare / 2 * (1 + static_cast<double>(i) / static_cast<double>(n))))
        return;
      if (place(i, edge, firstRow)) byRow[next[static_cast<std::size_t>(firstRow)]++] = static_cast<std::uint32_t>(i);
    }
  }
  std::vector<Edge> active;
  std::vector<std::pair<double, int>> crossings;
  // Per pixel row: the partly covered first and last pixel of each span go straight into
  // `cover`; the whole pixels between them into `steps` as +w where they start and -w
  // after they end, summed once along the row, so that a wide pour costs two entries
  // per sub-row instead of one per pixel.
  std::vector<double> cover(static_cast<std::size_t>(width_) + 1);
  std::vector<double> steps(static_cast<std::size_t>(width_) + 2);
  std::size_t next = 0;
  for (int r = 0; r < height_; ++r) {
    if (!progress.Report(ImportStep::Building, kEdgeShare + (1 - kEdgeShare) * static_cast<double>(r) / height_))
      return;
    for (; next < rowStart[static_cast<std::size_t>(r) + 1]; ++next)
      if (place(byRow[next], edge, firstRow)) active.push_back(edge);
    active.erase(std::remove_if(active.begin(), active.end(), [r](const Edge& e) { return e.last < r; }), active.end());
    if (active.empty()) continue;
    std::fill(cover.begin(), cover.end(), 0.0);
    std::fill(steps.begin(), steps.end(), 0.0);
    bool any = false;
    for (int sub = 0; sub < kSubRows; ++sub) {
      const double yc = r + (sub + 0.5) / kSubRows;
      crossings.clear();
      for (const Edge& g : active) {
        if (g.y0 <= yc && yc < g.y1) crossings.push_back({g.x0 + (yc - g.y0) * g.slope, g.winding});
      }
      std::sort(crossings.begin(), crossings.end());
      int winding = 0;
      for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += crossings[i].second;
        if (winding == 0) continue;
        // The part of each pixel the span covers, exactly along the sub-row.
        const double a = std::clamp(crossings[i].first, 0.0, static_cast<double>(width_));
        const double b = std::clamp(crossings[i + 1].first, 0.0, static_cast<double>(width_));
        if (!(b > a)) continue;
        any = true;
        const int ca = static_cast<int>(a), cb = static_cast<int>(b);
        const double w = 1.0 / kSubRows;
        if (ca == cb) {
          cover[ca] += (b - a) * w;
          continue;
        }
        cover[ca] += (ca + 1 - a) * w;
        steps[ca + 1] += w;
        steps[cb] -= w;
        cover[cb] += (b - cb) * w;
      }
    }
    if (!any) continue;
    std::uint8_t* row = pixels_.data() + static_cast<std::size_t>(r) * width_ * 4;
    double whole = 0;  // the running sum of `steps`
    for (int c = 0; c < width_; ++c) {
      whole += steps[c];
      const double share = std::min(1.0, cover[c] + whole);
      const auto shade = static_cast<std::uint8_t>(std::lround(value * share));
      if (shade == 0) continue;
      std::uint8_t* p = row + static_cast<std::size_t>(c) * 4;
      p[0] = p[1] = p[2] = shade, p[3] = 255;
    }
  }
}

bool WriteBmp24(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
  const std::size_t stride = Bmp24Stride(width);
  const std::size_t imageBytes = stride * height;
  // Every byte is written below (the header, each row's pixels and padding), so the
  // several megabytes of a coverage picture are not cleared first.
  const std::size_t size = kBmp24HeaderBytes + imageBytes, rowBytes = static_cast<std::size_t>(width) * 3;
  const std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size]);
  WriteBmp24Header(bytes.get(), width, height, imageBytes);
  for (int r = 0; r < height; ++r) {
    std::uint8_t* row = bytes.get() + kBmp24HeaderBytes + stride * r;
    RgbaToBgr(rgba.data() + static_cast<std::size_t>(r) * width * 4, width, row);
    std::fill(row + rowBytes, row + stride, std::uint8_t{0});
  }
  return ReplaceFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.get()), size));
}
