#include "import/coverage_raster.h"

#include <algorithm>
#include <array>
#include <cmath>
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

// Sub-row k of the bitmap (k / kSubRows its pixel row) has its centre at
// (k + 0.5) / kSubRows, exactly.
double SubRowCentre(std::int64_t k) { return (static_cast<double>(k) + 0.5) / kSubRows; }

// The first sub-row whose centre lies at or above y, within 0 .. subRows.
std::int64_t FirstSubRowAtOrAbove(double y, std::int64_t subRows) {
  const double estimate = std::clamp(std::ceil(y * kSubRows - 0.5), 0.0, static_cast<double>(subRows));
  auto k = static_cast<std::int64_t>(estimate);
  while (k > 0 && SubRowCentre(k - 1) >= y) --k;
  while (k < subRows && SubRowCentre(k) < y) ++k;
  return k;
}

// An edge of the loops in pixel units. It crosses the sub-rows whose centre lies at or
// above its lower end and below its upper end.
struct Edge {
  double x0, y0, slope;     // x at height y is x0 + (y - y0) * slope
  std::int64_t first, end;  // the sub-rows it crosses: first .. end - 1
  int winding;              // +1 running upwards, -1 downwards
};

// Where an edge crosses the sub-row being filled.
struct Crossing {
  double x;
  const Edge* edge;
};

// Drops the edges that do not reach sub-row k, moves the others to their crossings with
// it and puts them back in order: from one sub-row to the next an edge keeps its place
// unless it crosses another, so only the few that did move.
void FollowCrossings(std::vector<Crossing>& crossing, std::int64_t k) {
  const double yc = SubRowCentre(k);
  std::size_t kept = 0;
  for (const Crossing& c : crossing) {
    if (c.edge->end <= k) continue;
    const Crossing moving{c.edge->x0 + (yc - c.edge->y0) * c.edge->slope, c.edge};
    std::size_t j = kept++;
    for (; j > 0 && moving.x < crossing[j - 1].x; --j) crossing[j] = crossing[j - 1];
    crossing[j] = moving;
  }
  crossing.resize(kept);
}

// A pixel row's new edges by the sub-row at which they begin to cross, counted into
// place.
class Newcomers {
 public:
  // The edges of the row: edges[indices[0 .. count - 1]].
  void File(const std::vector<Edge>& edges, const std::size_t* indices, std::size_t count) {
    start_.fill(0);
    for (std::size_t i = 0; i < count; ++i) ++start_[edges[indices[i]].first % kSubRows + 1];
    for (int sub = 1; sub <= kSubRows; ++sub) start_[sub] += start_[sub - 1];
    edges_.resize(count);
    std::array<std::size_t, kSubRows> place{};
    std::copy(start_.begin(), start_.end() - 1, place.begin());
    for (std::size_t i = 0; i < count; ++i) {
      const Edge& g = edges[indices[i]];
      edges_[place[g.first % kSubRows]++] = &g;
    }
  }
  // Merges the edges that begin to cross sub-row k into the crossings in order: put in
  // order among themselves once, so that a row where thousands of edges begin does not
  // move each of them past all the others.
  void Join(std::int64_t k, std::vector<Crossing>& crossing) {
    const std::size_t sub = static_cast<std::size_t>(k % kSubRows);
    if (start_[sub] == start_[sub + 1]) return;
    const double yc = SubRowCentre(k);
    joining_.clear();
    for (std::size_t i = start_[sub]; i < start_[sub + 1]; ++i)
      joining_.push_back({edges_[i]->x0 + (yc - edges_[i]->y0) * edges_[i]->slope, edges_[i]});
    const auto byX = [](const Crossing& a, const Crossing& b) { return a.x < b.x; };
    std::sort(joining_.begin(), joining_.end(), byX);
    crossing.insert(crossing.end(), joining_.begin(), joining_.end());
    std::inplace_merge(crossing.begin(), crossing.end() - static_cast<std::ptrdiff_t>(joining_.size()), crossing.end(),
                       byX);
  }

 private:
  std::vector<const Edge*> edges_;
  std::array<std::size_t, kSubRows + 1> start_{};
  std::vector<Crossing> joining_;
};

// Adds `weight` (which may be less than 0) per unit of length along lo .. hi to the
// pixels of the row: the partly covered first and last pixel into `cover`, the whole
// pixels between into `steps`. Returns whether any pixel was reached.
bool AddWeighted(double lo, double hi, double weight, int width, std::vector<double>& cover,
                 std::vector<double>& steps) {
  lo = std::clamp(lo, 0.0, static_cast<double>(width));
  hi = std::clamp(hi, 0.0, static_cast<double>(width));
  if (!(hi > lo)) return false;
  const int ca = static_cast<int>(lo), cb = static_cast<int>(hi);
  if (ca == cb) {
    cover[ca] += (hi - lo) * weight;
    return true;
  }
  cover[ca] += (ca + 1 - lo) * weight;
  steps[ca + 1] += weight;
  steps[cb] -= weight;
  cover[cb] += (hi - cb) * weight;
  return true;
}

// Adds what the spans of one sub-row cover, where the loops wind a number of times other
// than zero between crossings in order: the partly covered first and last pixel of each
// span straight into `cover`, the whole pixels between them into `steps` as +w where
// they start and -w after they end. Returns whether any span covered anything.
bool AddSpans(const std::vector<Crossing>& crossing, int width, std::vector<double>& cover,
              std::vector<double>& steps) {
  bool any = false;
  int winding = 0;
  double start = 0;  // where the span that winding opened began
  for (const Crossing& c : crossing) {
    const int before = winding;
    winding += c.edge->winding;
    if (before == 0) {
      start = c.x;
      continue;
    }
    // The part of each pixel the span covers, exactly along the sub-row.
    any = AddWeighted(start, c.x, 1.0 / kSubRows, width, cover, steps) || any;
    start = c.x;
  }
  return any;
}

// A horizontal edge of the loops (pixel units): at height y from x0 to x1, the winding
// above it `step` more than below.
struct Level {
  double y, x0, x1;
  int step;
  std::int64_t band;  // the sub-row whose band (k / kSubRows .. (k + 1) / kSubRows) holds y
};

// A sub-row's crossings stand for its whole band, as if every edge began and ended at a
// band's edge. Where a horizontal edge lies inside the band, that is not so: the part of
// the band below it and the part above wind differently. Along each stretch of the band
// under the same horizontal edges and between the same crossings, the winding at the
// band's centre and the steps of those edges give the winding at every height; what the
// band really covers there, less what its centre said, is added. Returns whether anything
// was added.
// Room for the corrections' work, kept from band to band.
struct LevelWork {
  std::vector<double> marks;
  std::vector<const Level*> byStart, active;
};

bool CorrectForLevels(const std::vector<Crossing>& crossing, const Level* levels, std::size_t count, std::int64_t k,
                      int width, std::vector<double>& cover, std::vector<double>& steps, LevelWork& work) {
  const double bottom = static_cast<double>(k) / kSubRows, top = static_cast<double>(k + 1) / kSubRows;
  const double centre = SubRowCentre(k);
  std::vector<double>& marks = work.marks;
  marks.clear();
  for (std::size_t i = 0; i < count; ++i) marks.push_back(levels[i].x0), marks.push_back(levels[i].x1);
  std::sort(marks.begin(), marks.end());
  marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
  std::vector<const Level*>& byStart = work.byStart;
  byStart.clear();
  for (std::size_t i = 0; i < count; ++i) byStart.push_back(levels + i);
  std::sort(byStart.begin(), byStart.end(), [](const Level* a, const Level* b) { return a->x0 < b->x0; });
  std::vector<const Level*>& active = work.active;
  active.clear();
  bool any = false;
  // The stretch lo .. hi lies under the active levels and the centre winds `wound`.
  const auto stretch = [&](double lo, double hi, int wound) {
    if (!(hi > lo)) return;
    std::sort(active.begin(), active.end(), [](const Level* a, const Level* b) { return a->y < b->y; });
    int winding = wound;
    for (const Level* l : active)
      if (l->y <= centre) winding -= l->step;
    double covered = 0, from = bottom;
    for (const Level* l : active) {
      if (winding != 0) covered += l->y - from;
      winding += l->step;
      from = l->y;
    }
    if (winding != 0) covered += top - from;
    const double correction = covered - (wound != 0 ? top - bottom : 0.0);
    if (correction == 0) return;
    any = AddWeighted(lo, hi, correction, width, cover, steps) || any;
  };
  std::size_t next = 0, at = 0;
  int wound = 0;
  for (std::size_t m = 0; m + 1 < marks.size(); ++m) {
    const double lo = marks[m], hi = marks[m + 1];
    active.erase(std::remove_if(active.begin(), active.end(), [&](const Level* l) { return l->x1 <= lo; }),
                 active.end());
    while (next < byStart.size() && byStart[next]->x0 <= lo) active.push_back(byStart[next++]);
    while (at < crossing.size() && crossing[at].x <= lo) wound += crossing[at++].edge->winding;
    if (active.empty()) continue;
    double from = lo;
    for (; at < crossing.size() && crossing[at].x < hi; ++at) {
      stretch(from, crossing[at].x, wound);
      wound += crossing[at].edge->winding;
      from = crossing[at].x;
    }
    stretch(from, hi, wound);
  }
  return any;
}

// Shades a row's pixels by their share: `cover` plus the running sum of `steps`.
// A partly covered pixel's shade is rounded to a whole step; along a track that lies on
// the pixels' edges every pixel would round the same way, and the track would gain or
// lose up to half a step per pixel. So what one pixel's rounding leaves is carried to
// the next partly covered pixel along the row, or else to the one above it (`carryUp`,
// kept from row to row); it is dropped at a bare or full pixel, which keeps its shade.
void ShadeRow(const std::vector<double>& cover, const std::vector<double>& steps, int width, std::uint8_t value,
              std::uint8_t* row, std::vector<double>& carryUp) {
  double whole = steps[0], carry = 0;
  double share = std::clamp(cover[0] + whole, 0.0, 1.0);  // of the pixel, and of the next
  for (int c = 0; c < width; ++c) {
    const double here = share;
    if (c + 1 < width) {
      whole += steps[c + 1];
      share = std::clamp(cover[c + 1] + whole, 0.0, 1.0);
    }
    std::uint8_t shade = value;
    if (!(here > 0 && here < 1)) {
      carry = carryUp[c] = 0;
      if (here == 0) continue;
    } else {
      const double exact = value * here + carry + carryUp[c];
      shade = static_cast<std::uint8_t>(std::clamp(std::lround(exact), 0L, static_cast<long>(value)));
      const bool nextPartly = c + 1 < width && share > 0 && share < 1;
      carry = nextPartly ? exact - shade : 0;
      carryUp[c] = nextPartly ? 0 : exact - shade;
      if (shade == 0) continue;
    }
    std::uint8_t* p = row + static_cast<std::size_t>(c) * 4;
    p[0] = p[1] = p[2] = shade, p[3] = 255;
  }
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
  // An edge is filed under the pixel row of the first sub-row it crosses.
  const std::int64_t subRows = static_cast<std::int64_t>(height_) * kSubRows;
  std::vector<Edge> edges;
  std::vector<Level> levels;
  std::vector<int> firstRow;
  const std::size_t n = std::min(from.size(), to.size());
  edges.reserve(n);
  firstRow.reserve(n);
  // Copper of millions of pads has tens of millions of edges: taking them in is the
  // first part of the work told, the rows the rest.
  constexpr std::size_t kEdgesPerReport = std::size_t{1} << 16;
  constexpr double kEdgeShare = 0.2;
  for (std::size_t i = 0; i < n; ++i) {
    if (i % kEdgesPerReport == 0 &&
        !progress.Report(ImportStep::Building, kEdgeShare / 2 * static_cast<double>(i) / static_cast<double>(n)))
      return;
    const std::size_t a = static_cast<std::size_t>(from[i]), b = static_cast<std::size_t>(to[i]);
    if (a >= x.size() || b >= x.size() || a >= y.size() || b >= y.size()) continue;
    double xa = (x[a] - x0_) * sx_, ya = (y[a] - y0_) * sy_;
    double xb = (x[b] - x0_) * sx_, yb = (y[b] - y0_) * sy_;
    if (!std::isfinite(xa) || !std::isfinite(ya) || !std::isfinite(xb) || !std::isfinite(yb)) continue;
    if (ya == yb) {
      // A horizontal edge inside a sub-row's band changes what the band covers; on a
      // band's edge it changes nothing.
      const double band = std::floor(ya * kSubRows);
      if (xa != xb && band != ya * kSubRows && band >= 0 && band < static_cast<double>(subRows)) {
        levels.push_back({ya, std::min(xa, xb), std::max(xa, xb), xb > xa ? -1 : 1, static_cast<std::int64_t>(band)});
      }
      continue;
    }
    const int winding = yb > ya ? 1 : -1;
    if (yb < ya) std::swap(xa, xb), std::swap(ya, yb);
    const std::int64_t first = FirstSubRowAtOrAbove(ya, subRows), end = FirstSubRowAtOrAbove(yb, subRows);
    if (first >= end) continue;
    edges.push_back({xa, ya, (xb - xa) / (yb - ya), first, end, winding});
    firstRow.push_back(static_cast<int>(first / kSubRows));
  }
  // The edges by their first row, counted into place (a comparison sort of tens of
  // millions of edges takes seconds). The order is left unset until it is filled in,
  // so that its memory is taken while the filling tells its progress, not all at once.
  std::vector<std::size_t> rowStart(static_cast<std::size_t>(height_) + 1, 0);
  for (const int r : firstRow) ++rowStart[static_cast<std::size_t>(r) + 1];
  for (std::size_t r = 1; r < rowStart.size(); ++r) rowStart[r] += rowStart[r - 1];
  const std::unique_ptr<std::size_t[]> byRow(new std::size_t[edges.size()]);
  {
    std::vector<std::size_t> place(rowStart.begin(), rowStart.end() - 1);
    for (std::size_t i = 0; i < firstRow.size(); ++i) {
      if (i % kEdgesPerReport == 0 &&
          !progress.Report(ImportStep::Building, kEdgeShare / 2 * (1 + static_cast<double>(i) / firstRow.size())))
        return;
      byRow[place[static_cast<std::size_t>(firstRow[i])]++] = i;
    }
  }
  // The edges that cross the sub-row, kept in the order of their crossings with it. From
  // one sub-row to the next an edge keeps its place unless it crosses another, so putting
  // them back in order moves only the few that did; an edge joins the order at the first
  // sub-row it crosses and leaves it after its last. No sort of every sub-row's
  // crossings, and an edge is looked at only at the sub-rows it crosses.
  // The horizontal edges by their band, the few of each row put in order when it is filled.
  std::vector<std::size_t> levelStart(static_cast<std::size_t>(height_) + 1, 0);
  for (const Level& l : levels) ++levelStart[static_cast<std::size_t>(l.band / kSubRows) + 1];
  for (std::size_t r = 1; r < levelStart.size(); ++r) levelStart[r] += levelStart[r - 1];
  {
    std::vector<Level> byBand(levels.size());
    std::vector<std::size_t> place(levelStart.begin(), levelStart.end() - 1);
    for (const Level& l : levels) byBand[place[static_cast<std::size_t>(l.band / kSubRows)]++] = l;
    levels.swap(byBand);
  }
  std::vector<Crossing> crossing;
  Newcomers newcomers;
  LevelWork levelWork;
  // Per pixel row, summed once along the row (AddSpans): a wide pour costs two entries
  // per sub-row instead of one per pixel.
  std::vector<double> cover(static_cast<std::size_t>(width_) + 1);
  std::vector<double> steps(static_cast<std::size_t>(width_) + 2);
  std::vector<double> carryUp(static_cast<std::size_t>(width_) + 1);
  bool carried = false;  // carryUp holds what the last row shaded left
  for (int r = 0; r < height_; ++r) {
    if (!progress.Report(ImportStep::Building, kEdgeShare + (1 - kEdgeShare) * static_cast<double>(r) / height_))
      return;
    const std::size_t rowFirst = rowStart[static_cast<std::size_t>(r)],
                      rowEnd = rowStart[static_cast<std::size_t>(r) + 1];
    Level* const rowLevels = levels.data() + levelStart[static_cast<std::size_t>(r)];
    Level* const rowLevelsEnd = levels.data() + levelStart[static_cast<std::size_t>(r) + 1];
    if (crossing.empty() && rowFirst == rowEnd && rowLevels == rowLevelsEnd) {
      if (carried) std::fill(carryUp.begin(), carryUp.end(), 0.0);
      carried = false;
      continue;
    }
    std::sort(rowLevels, rowLevelsEnd, [](const Level& a, const Level& b) { return a.band < b.band; });
    Level* bandLevels = rowLevels;
    newcomers.File(edges, byRow.get() + rowFirst, rowEnd - rowFirst);
    std::fill(cover.begin(), cover.end(), 0.0);
    std::fill(steps.begin(), steps.end(), 0.0);
    bool any = false;
    for (int sub = 0; sub < kSubRows; ++sub) {
      const std::int64_t k = static_cast<std::int64_t>(r) * kSubRows + sub;
      FollowCrossings(crossing, k);
      newcomers.Join(k, crossing);
      any = AddSpans(crossing, width_, cover, steps) || any;
      Level* bandEnd = bandLevels;
      while (bandEnd != rowLevelsEnd && bandEnd->band == k) ++bandEnd;
      if (bandEnd != bandLevels) {
        any = CorrectForLevels(crossing, bandLevels, static_cast<std::size_t>(bandEnd - bandLevels), k, width_, cover,
                               steps, levelWork) ||
              any;
        bandLevels = bandEnd;
      }
    }
    if (any) {
      ShadeRow(cover, steps, width_, value, pixels_.data() + static_cast<std::size_t>(r) * width_ * 4, carryUp);
      carried = true;
    } else if (carried) {
      std::fill(carryUp.begin(), carryUp.end(), 0.0);
      carried = false;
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
