#include "import/coverage_raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "model/atomic_file.h"
#include "model/bmp24.h"
#include "model/huge_pages.h"
#include "model/text_file.h"

// Pieces of copper, each of its own shade (the share of its area that is copper), a
// later piece lying over an earlier one: along a sub-row, which pieces the crossings
// so far have opened, and the shade on top.
class CoveragePaint {
 public:
  explicit CoveragePaint(const std::vector<double>& shade) : shade_(shade), winding_(shade.size(), 0) {}
  // A new sub-row: no piece is open.
  void Clear() {
    for (const int p : open_) winding_[static_cast<std::size_t>(p)] = 0;
    open_.clear();
  }
  // A crossing of an edge of `piece` that winds by `winding`.
  void Cross(int piece, int winding) {
    if (piece < 0 || static_cast<std::size_t>(piece) >= winding_.size()) return;
    int& w = winding_[static_cast<std::size_t>(piece)];
    const bool wasOpen = w != 0;
    w += winding;
    if (!wasOpen && w != 0) open_.push_back(piece);
    if (wasOpen && w == 0) open_.erase(std::find(open_.begin(), open_.end(), piece));
  }
  // The shade of the latest open piece; 0 where none is open. Few pieces overlap, so
  // the open ones are few.
  double Top() const {
    int top = -1;
    for (const int p : open_) top = std::max(top, p);
    return ShadeOf(top);
  }
  double ShadeOf(int piece) const {
    return piece >= 0 && static_cast<std::size_t>(piece) < shade_.size()
               ? std::clamp(shade_[static_cast<std::size_t>(piece)], 0.0, 1.0)
               : 0.0;
  }

 private:
  const std::vector<double>& shade_;
  std::vector<int> winding_, open_;
};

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
  int piece;                // the piece of copper whose loops it bounds (0 when all are one)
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
  // The edges of the row: edges[0 .. count - 1].
  void File(const Edge* edges, std::size_t count) {
    start_.fill(0);
    for (std::size_t i = 0; i < count; ++i) ++start_[edges[i].first % kSubRows + 1];
    for (int sub = 1; sub <= kSubRows; ++sub) start_[sub] += start_[sub - 1];
    edges_.resize(count);
    std::array<std::size_t, kSubRows> place{};
    std::copy(start_.begin(), start_.end() - 1, place.begin());
    for (std::size_t i = 0; i < count; ++i) {
      const Edge& g = edges[i];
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
    // Merged from the back, in place: the larger of the last two goes last, and of two
    // equal ones the newcomer, so that each stays after the crossings it followed.
    std::size_t have = crossing.size(), come = joining_.size();
    crossing.resize(have + come);
    for (std::size_t to = have + come; come > 0;) {
      if (have > 0 && joining_[come - 1].x < crossing[have - 1].x) crossing[--to] = crossing[--have];
      else crossing[--to] = joining_[--come];
    }
  }

 private:
  std::vector<const Edge*> edges_;
  std::array<std::size_t, kSubRows + 1> start_{};
  std::vector<Crossing> joining_;
};

// A horizontal edge of the loops (pixel units): at height y from x0 to x1, the winding
// above it `step` more than below.
struct Level {
  double y, x0, x1;
  int step;
  std::int64_t band;  // the sub-row whose band (k / kSubRows .. (k + 1) / kSubRows) holds y
  int piece;
};

// The board's points in pixel units, and edges between two of them.
struct PixelFrame {
  const std::vector<double>& x;
  const std::vector<double>& y;
  double x0, y0, sx, sy;  // board to pixel: (x - x0) * sx
  std::int64_t subRows;

  // The edge from point a to point b of `piece`, when both are points and it crosses a
  // sub-row.
  bool Make(std::size_t a, std::size_t b, int piece, Edge& e) const {
    if (a >= x.size() || b >= x.size() || a >= y.size() || b >= y.size()) return false;
    double xa = (x[a] - x0) * sx, ya = (y[a] - y0) * sy;
    double xb = (x[b] - x0) * sx, yb = (y[b] - y0) * sy;
    if (!std::isfinite(xa) || !std::isfinite(ya) || !std::isfinite(xb) || !std::isfinite(yb) || ya == yb) return false;
    const int winding = yb > ya ? 1 : -1;
    if (yb < ya) std::swap(xa, xb), std::swap(ya, yb);
    const std::int64_t first = FirstSubRowAtOrAbove(ya, subRows), end = FirstSubRowAtOrAbove(yb, subRows);
    if (first >= end) return false;
    e = {xa, ya, (xb - xa) / (yb - ya), first, end, winding, piece};
    return true;
  }
  // The horizontal edge from point a to point b, when it lies inside a sub-row's band
  // within the bitmap: there it changes what the band covers; on a band's edge it
  // changes nothing.
  bool MakeLevel(std::size_t a, std::size_t b, int piece, Level& l) const {
    if (a >= x.size() || b >= x.size() || a >= y.size() || b >= y.size()) return false;
    const double xa = (x[a] - x0) * sx, ya = (y[a] - y0) * sy;
    const double xb = (x[b] - x0) * sx, yb = (y[b] - y0) * sy;
    if (!std::isfinite(xa) || !std::isfinite(ya) || !std::isfinite(xb) || !std::isfinite(yb)) return false;
    if (ya != yb || xa == xb) return false;
    const double band = std::floor(ya * kSubRows);
    if (band == ya * kSubRows || band < 0 || band >= static_cast<double>(subRows)) return false;
    l = {ya, std::min(xa, xb), std::max(xa, xb), xb > xa ? -1 : 1, static_cast<std::int64_t>(band), piece};
    return true;
  }
};

// Edges given one by one: edge i runs from point from[i] to point to[i].
struct EdgeList {
  const std::vector<int>& from;
  const std::vector<int>& to;

  struct Cursor {};
  std::size_t Count() const { return std::min(from.size(), to.size()); }
  // The points edge i runs from and to.
  std::pair<std::size_t, std::size_t> Points(std::size_t i, Cursor&) const {
    return {static_cast<std::size_t>(from[i]), static_cast<std::size_t>(to[i])};
  }
  int Piece(const Cursor&) const { return 0; }
};

// Loops of consecutive points: loop l joins points first[l] .. first[l] + size[l] - 1
// in turn and the last to the first. Its edges are numbered loop after loop.
struct PointLoops {
  const std::vector<int>& first;
  const std::vector<int>& size;
  const std::vector<int>* piece = nullptr;  // of each loop; none: all loops are piece 0

  // The loop an edge lies in, and the number of the loop's first edge.
  struct Cursor {
    std::size_t loop = 0, firstEdge = 0;
  };
  std::size_t Loops() const { return std::min(first.size(), size.size()); }
  std::size_t Size(std::size_t l) const { return first[l] >= 0 && size[l] > 0 ? static_cast<std::size_t>(size[l]) : 0; }
  std::size_t Count() const {
    std::size_t n = 0;
    for (std::size_t l = 0; l < Loops(); ++l) n += Size(l);
    return n;
  }
  // The points edge i runs from and to; the cursor moves on to its loop (i below
  // Count() and no lower than at the cursor's last call).
  std::pair<std::size_t, std::size_t> Points(std::size_t i, Cursor& c) const {
    while (i >= c.firstEdge + Size(c.loop)) c.firstEdge += Size(c.loop++);
    const std::size_t f = static_cast<std::size_t>(first[c.loop]), n = Size(c.loop), k = i - c.firstEdge;
    return {f + k, f + (k + 1 == n ? 0 : k + 1)};
  }
  // The piece of the loop the cursor is at.
  int Piece(const Cursor& c) const { return piece && c.loop < piece->size() ? (*piece)[c.loop] : 0; }
};

// The tag of an edge that crosses no sub-row; groups of rows are numbered below it.
constexpr std::uint8_t kNoGroup = 0xFF;

// Each edge tagged with the group of pixel rows where it begins to cross sub-rows (a
// byte an edge), and, per run of edges, the lowest and highest group in it, so that a
// band passes over the runs with none of its groups (the edges of most files come row by
// row, or object by object).
template <class Edges>
class EdgeTags {
 public:
  static constexpr std::size_t kRun = 4096;

  explicit EdgeTags(std::size_t n) : low_(n / kRun + 1, kNoGroup), high_(n / kRun + 1, 0) {
    ReserveInHugePages(group_, n);
    group_.assign(n, kNoGroup);
  }
  // Edge i, with `cursor` at it, begins in group g.
  void Tag(std::size_t i, std::uint8_t g, const typename Edges::Cursor& cursor) {
    group_[i] = g;
    low_[i / kRun] = std::min(low_[i / kRun], g);
    high_[i / kRun] = std::max(high_[i / kRun], g);
    if (runCursor_.size() <= i / kRun) runCursor_.resize(i / kRun + 1, cursor);
  }
  // Calls take(i, cursor) for each edge i of groups g0 .. g1 - 1, in order.
  template <class Take>
  void Each(int g0, int g1, Take&& take) const {
    for (std::size_t run = 0; run < runCursor_.size(); ++run) {
      if (high_[run] < g0 || low_[run] >= g1) continue;
      typename Edges::Cursor cursor = runCursor_[run];
      for (std::size_t i = run * kRun; i < std::min(group_.size(), (run + 1) * kRun); ++i)
        if (group_[i] >= g0 && group_[i] < g1) take(i, cursor);
    }
  }

 private:
  std::vector<std::uint8_t> group_, low_, high_;
  std::vector<typename Edges::Cursor> runCursor_;  // at the first tagged edge of each run, or before it
};

// Groups of rows g .. endGroup - 1, filled together: the edges that begin in them.
struct RowBand {
  int firstGroup, endGroup;
  std::size_t edges;
};

// The bands of rows, each of groups whose new edges number no more than `edgesPerBand`
// together (or of a single group), from the number of edges that begin in each row.
std::vector<RowBand> BandsOf(const std::vector<std::size_t>& rowCount, int shift, std::size_t edgesPerBand) {
  const int height = static_cast<int>(rowCount.size());
  const int groups = height > 0 ? ((height - 1) >> shift) + 1 : 0;
  std::vector<RowBand> bands;
  for (int g = 0; g < groups; ++g) {
    std::size_t inGroup = 0;
    for (int r = g << shift; r < std::min(height, (g + 1) << shift); ++r) inGroup += rowCount[r];
    if (bands.empty() || (bands.back().edges > 0 && bands.back().edges + inGroup > edgesPerBand))
      bands.push_back({g, g, 0});
    bands.back().endGroup = g + 1;
    bands.back().edges += inGroup;
  }
  return bands;
}

// The new edges of a band of rows, and the edges still crossing from the bands before.
class EdgeBand {
 public:
  // Room for the largest band, taken once and not cleared: every place a band uses is
  // written when the band is loaded.
  explicit EdgeBand(const std::vector<RowBand>& bands) {
    std::size_t largest = 0;
    for (const RowBand& b : bands) largest = std::max(largest, b.edges);
    edges_.reset(new Edge[largest]);
    AdviseHugePages(edges_.get(), largest * sizeof(Edge));
  }
  // Takes the edges tagged with groups g0 .. g1 - 1 into place by their first row
  // (rowStart: where each row of the band begins, from row r0). The edges of earlier
  // bands that `crossing` still holds are kept aside first, as the buffer is reused.
  template <class Edges>
  void Load(const PixelFrame& frame, const Edges& edges, const EdgeTags<Edges>& tags, int g0, int g1, int r0,
            const std::vector<std::size_t>& rowStart, std::vector<Crossing>& crossing) {
    kept_.clear();
    for (const Crossing& c : crossing) kept_.push_back(*c.edge);
    for (std::size_t j = 0; j < crossing.size(); ++j) crossing[j].edge = &kept_[j];
    std::swap(kept_, carried_);
    place_.assign(rowStart.begin(), rowStart.end() - 1);
    tags.Each(g0, g1, [&](std::size_t i, typename Edges::Cursor& cursor) {
      const auto [a, b] = edges.Points(i, cursor);
      Edge e;
      if (frame.Make(a, b, edges.Piece(cursor), e))
        edges_[place_[static_cast<std::size_t>(e.first / kSubRows - r0)]++] = e;
    });
  }
  const Edge* Edges() const { return edges_.get(); }

 private:
  std::unique_ptr<Edge[]> edges_;
  std::vector<Edge> carried_, kept_;
  std::vector<std::size_t> place_;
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

// AddSpans for pieces of their own shades: between crossings in order, the copper of
// the piece on top there.
bool AddPaintedSpans(const std::vector<Crossing>& crossing, int width, std::vector<double>& cover,
                     std::vector<double>& steps, CoveragePaint& paint) {
  bool any = false;
  paint.Clear();
  double start = 0, shade = 0;
  for (const Crossing& c : crossing) {
    if (shade > 0) any = AddWeighted(start, c.x, shade / kSubRows, width, cover, steps) || any;
    paint.Cross(c.edge->piece, c.edge->winding);
    shade = paint.Top();
    start = c.x;
  }
  return any;
}

// Room for the corrections' work, kept from band to band.
struct LevelWork {
  std::vector<double> marks;
  std::vector<const Level*> byStart, active;
};

// A sub-row's crossings stand for its whole band, as if every edge began and ended at a
// band's edge. Where a horizontal edge lies inside the band, that is not so: the part of
// the band below it and the part above wind differently. Along each stretch of the band
// under the same horizontal edges and between the same crossings, the winding at the
// band's centre and the steps of those edges give the winding at every height; what the
// band really covers there, less what its centre said, is added. Returns whether anything
// was added.
// With `paint`, what a stretch gains or loses is copper of the latest piece among its
// horizontal edges.
bool CorrectForLevels(const std::vector<Crossing>& crossing, const Level* levels, std::size_t count, std::int64_t k,
                      int width, std::vector<double>& cover, std::vector<double>& steps, LevelWork& work,
                      const CoveragePaint* paint) {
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
    double correction = covered - (wound != 0 ? top - bottom : 0.0);
    if (paint) {
      int latest = -1;
      for (const Level* l : active) latest = std::max(latest, l->piece);
      correction *= paint->ShadeOf(latest);
    }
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

// The horizontal edges inside sub-rows' bands, by pixel row (counted into place); a
// row's few are put in order of band when it is filled.
class RowLevels {
 public:
  void Add(const Level& l) { levels_.push_back(l); }
  // Files the levels by their row, of `height` rows.
  void File(int height) {
    start_.assign(static_cast<std::size_t>(height) + 1, 0);
    for (const Level& l : levels_) ++start_[Row(l) + 1];
    for (std::size_t r = 1; r < start_.size(); ++r) start_[r] += start_[r - 1];
    std::vector<Level> byRow(levels_.size());
    std::vector<std::size_t> place(start_.begin(), start_.end() - 1);
    for (const Level& l : levels_) byRow[place[Row(l)]++] = l;
    levels_.swap(byRow);
  }
  // The levels of row r, in order of band.
  std::pair<Level*, Level*> Sorted(int r) {
    Level* const first = levels_.data() + start_[static_cast<std::size_t>(r)];
    Level* const end = levels_.data() + start_[static_cast<std::size_t>(r) + 1];
    std::sort(first, end, [](const Level& a, const Level& b) { return a.band < b.band; });
    return {first, end};
  }

 private:
  static std::size_t Row(const Level& l) { return static_cast<std::size_t>(l.band / kSubRows); }
  std::vector<Level> levels_;
  std::vector<std::size_t> start_;
};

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

template <class Edges>
void CoverageRaster::FillWinding(const std::vector<double>& x, const std::vector<double>& y, const Edges& edges,
                                 std::uint8_t value, const ImportProgress& progress, CoveragePaint* paint) {
  const PixelFrame frame{x, y, x0_, y0_, sx_, sy_, static_cast<std::int64_t>(height_) * kSubRows};
  const std::size_t n = edges.Count();
  // Copper of millions of pads has tens of millions of edges: taking them in is the
  // first part of the work told, the rows the rest.
  constexpr std::size_t kEdgesPerReport = std::size_t{1} << 16;
  constexpr double kEdgeShare = 0.2;
  // Each edge is tagged with the group of pixel rows of the first sub-row it crosses,
  // and each row counts the edges that begin in it.
  int shift = 0;
  while ((height_ >> shift) >= kNoGroup) ++shift;
  EdgeTags<Edges> tags(n);
  std::vector<std::size_t> rowCount(static_cast<std::size_t>(height_), 0);
  RowLevels levels;
  typename Edges::Cursor cursor;
  for (std::size_t i = 0; i < n; ++i) {
    if (i % kEdgesPerReport == 0 &&
        !progress.Report(ImportStep::Building, kEdgeShare * static_cast<double>(i) / static_cast<double>(n)))
      return;
    const auto [a, b] = edges.Points(i, cursor);
    const int piece = edges.Piece(cursor);
    Edge e;
    if (!frame.Make(a, b, piece, e)) {
      Level l;
      if (frame.MakeLevel(a, b, piece, l)) levels.Add(l);
      continue;
    }
    const auto row = static_cast<std::size_t>(e.first / kSubRows);
    ++rowCount[row];
    tags.Tag(i, static_cast<std::uint8_t>(row >> shift), cursor);
  }
  // The edges that cross the sub-row, kept in the order of their crossings with it. From
  // one sub-row to the next an edge keeps its place unless it crosses another, so putting
  // them back in order moves only the few that did; an edge joins the order at the first
  // sub-row it crosses and leaves it after its last. No sort of every sub-row's
  // crossings, and an edge is looked at only at the sub-rows it crosses.
  levels.File(height_);
  std::vector<Crossing> crossing;
  Newcomers newcomers;
  LevelWork levelWork;
  // Per pixel row, summed once along the row (AddSpans): a wide pour costs two entries
  // per sub-row instead of one per pixel.
  std::vector<double> cover(static_cast<std::size_t>(width_) + 1);
  std::vector<double> steps(static_cast<std::size_t>(width_) + 2);
  // What rounding left for the row above; the rows are visited in order across bands.
  std::vector<double> carryUp(static_cast<std::size_t>(width_) + 1);
  bool carried = false;  // carryUp holds what the last row shaded left
  const auto dropCarry = [&] {
    if (carried) std::fill(carryUp.begin(), carryUp.end(), 0.0);
    carried = false;
  };
  // The rows are filled band by band; each band's new edges are taken into one buffer,
  // by their first row in the order given (counted into place: a comparison sort of
  // tens of millions of edges takes seconds).
  const std::vector<RowBand> bands = BandsOf(rowCount, shift, edgesPerBand_);
  EdgeBand band(bands);
  std::vector<std::size_t> rowStart;
  for (const RowBand& b : bands) {
    const int g0 = b.firstGroup, g1 = b.endGroup, r0 = g0 << shift;
    const int r1 = std::min(height_, g1 << shift);
    rowStart.assign(static_cast<std::size_t>(r1 - r0) + 1, 0);
    for (int r = r0; r < r1; ++r) rowStart[r - r0 + 1] = rowStart[r - r0] + rowCount[r];
    band.Load(frame, edges, tags, g0, g1, r0, rowStart, crossing);
    for (int r = r0; r < r1; ++r) {
      if (!progress.Report(ImportStep::Building, kEdgeShare + (1 - kEdgeShare) * static_cast<double>(r) / height_))
        return;
      const std::size_t rowFirst = rowStart[r - r0], rowEnd = rowStart[r - r0 + 1];
      const auto [rowLevels, rowLevelsEnd] = levels.Sorted(r);
      if (crossing.empty() && rowFirst == rowEnd && rowLevels == rowLevelsEnd) {
        dropCarry();
        continue;
      }
      Level* bandLevels = rowLevels;
      newcomers.File(band.Edges() + rowFirst, rowEnd - rowFirst);
      std::fill(cover.begin(), cover.end(), 0.0);
      std::fill(steps.begin(), steps.end(), 0.0);
      bool any = false;
      for (int sub = 0; sub < kSubRows; ++sub) {
        const std::int64_t k = static_cast<std::int64_t>(r) * kSubRows + sub;
        FollowCrossings(crossing, k);
        newcomers.Join(k, crossing);
        any = (paint ? AddPaintedSpans(crossing, width_, cover, steps, *paint)
                     : AddSpans(crossing, width_, cover, steps)) ||
              any;
        Level* bandEnd = bandLevels;
        while (bandEnd != rowLevelsEnd && bandEnd->band == k) ++bandEnd;
        if (bandEnd == bandLevels) continue;
        any = CorrectForLevels(crossing, bandLevels, static_cast<std::size_t>(bandEnd - bandLevels), k, width_, cover,
                               steps, levelWork, paint) ||
              any;
        bandLevels = bandEnd;
      }
      if (any) {
        ShadeRow(cover, steps, width_, value, pixels_.data() + static_cast<std::size_t>(r) * width_ * 4, carryUp);
        carried = true;
      } else {
        dropCarry();
      }
    }
  }
}

void CoverageRaster::FillLoops(const std::vector<double>& x, const std::vector<double>& y, const std::vector<int>& from,
                               const std::vector<int>& to, std::uint8_t value, const ImportProgress& progress) {
  FillWinding(x, y, EdgeList{from, to}, value, progress);
}

void CoverageRaster::FillPointLoops(const std::vector<double>& x, const std::vector<double>& y,
                                    const std::vector<int>& first, const std::vector<int>& size, std::uint8_t value,
                                    const ImportProgress& progress) {
  FillWinding(x, y, PointLoops{first, size}, value, progress);
}

void CoverageRaster::ShadePointLoops(const std::vector<double>& x, const std::vector<double>& y,
                                     const std::vector<int>& first, const std::vector<int>& size,
                                     const std::vector<int>& piece, const std::vector<double>& shade,
                                     const ImportProgress& progress) {
  CoveragePaint paint(shade);
  FillWinding(x, y, PointLoops{first, size, &piece}, 255, progress, &paint);
}

bool WriteBmp24(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                std::string* why) {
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
  return WriteOwnFile(path, std::string_view(reinterpret_cast<const char*>(bytes.get()), size), why);
}
