#include "model/divide_tria.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "model/host.h"
#include "model/number_format.h"
#include "model/orientation_predicate.h"
#include "model/slab_triangulation.h"
#include "model/text_file.h"
#include "model/pi.h"

namespace {

// A clipping run gives up after this many steps, or ten steps per position of the
// merged loop when that is more: a sound polygon needs about one step per vertex, so
// a fixed limit would turn away large outlines that are perfectly good.
constexpr int kClipStepLimit = 10000;
constexpr int kClipStepsPerPosition = 10;
// Splitting adds positions; a triangulation never needs more than this many per node.
constexpr std::size_t kMaxPositionsPerNode = 4;
// The triangles must cover a loop's area to this fraction of the loops' areas: the
// sums of many triangles and of the loop's own shoelace round differently.
constexpr double kAreaTolerance = 1e-9;
// A vertex of a loop of at least kDentLoopSize vertices that lies on the wrong side of
// the line through its neighbours by no more than this share of the loop's extent is
// rounding, not shape: far below any cell of a grid.
constexpr double kDentShare = 1e-7;
constexpr std::size_t kDentLoopSize = 1000;
// Clipping steps between two questions to GoOn: a few milliseconds of work.
constexpr long long kStepsBetweenAsks = 1 << 14;

// The counter-clockwise angle, in [0, 2 pi), from direction (ax, ay) to (bx, by).
double AngleBetween(double ax, double ay, double bx, double by) {
  double angle = std::atan2(ax * by - ay * bx, ax * bx + ay * by);
  if (angle < 0.0) angle += 2.0 * kPi;
  return angle;
}

// Drops the vertices that coincide with a neighbour or at which the loop turns
// straight back; every vertex is judged on the input, then the others are kept.
void DropSpikesAndDuplicates(std::vector<double>& x, std::vector<double>& y) {
  const std::size_t n = x.size();
  std::vector<double> keptX, keptY;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t p = (i + n - 1) % n, q = (i + 1) % n;
    const double px = x[p] - x[i], py = y[p] - y[i];
    const double qx = x[q] - x[i], qy = y[q] - y[i];
    const double lp = std::sqrt(px * px + py * py), lq = std::sqrt(qx * qx + qy * qy);
    bool drop = lp == 0.0 || lq == 0.0;
    if (!drop) {
      const double ux = px / lp, uy = py / lp, vx = qx / lq, vy = qy / lq;
      drop = ux * vy - uy * vx == 0.0 && ux * vx + uy * vy == 1.0;
    }
    if (!drop) {
      keptX.push_back(x[i]);
      keptY.push_back(y[i]);
    }
  }
  x.swap(keptX);
  y.swap(keptY);
}

// A sum of many terms kept exact to the last bits of its terms (compensated summation):
// the turning angles of a loop of millions of vertices add up to billions of degrees,
// and plain addition loses more than the tolerance that tells a simple loop.
class AngleSum {
 public:
  void Add(double term) {
    const double t = sum_ + term;
    compensation_ += std::fabs(sum_) >= std::fabs(term) ? (sum_ - t) + term : (term - t) + sum_;
    sum_ = t;
  }
  double Value() const { return sum_ + compensation_; }

 private:
  double sum_ = 0, compensation_ = 0;
};

}  // namespace

LoopBuilderSettings& GetLoopBuilderSettings() {
  static LoopBuilderSettings settings;
  return settings;
}

void CDivideTria::Clear() {
  nodeX_.clear();
  nodeY_.clear();
  outerLoop_.clear();
  holeLoops_.clear();
  next_.clear();
  previous_.clear();
  nodeOfPosition_.clear();
  clipped_.clear();
  triangles_.clear();
}

void CDivideTria::SetNodes(int n, const double* x, const double* y) {
  Clear();
  AddNodes(n, x, y);
}

int CDivideTria::AddNodes(int n, const double* x, const double* y) {
  const int first = NodeCount();
  if (n > 0) {
    nodeX_.insert(nodeX_.end(), x, x + n);
    nodeY_.insert(nodeY_.end(), y, y + n);
  }
  return first;
}

bool CDivideTria::ValidNodes(int n, const int* nodes) const {
  if (n <= 0) return false;
  return std::all_of(nodes, nodes + n, [this](int v) { return v >= 0 && v < NodeCount(); });
}

bool CDivideTria::SetOuterLoop(int n, const int* nodes) {
  outerLoop_.clear();
  if (!ValidNodes(n, nodes)) return false;
  std::vector<int> loop(nodes, nodes + n);
  if (!GetLoopBuilderSettings().LoopFaceCheck) {
    outerLoop_ = std::move(loop);
    return false;
  }
  std::vector<double> x, y;
  for (int v : loop) {
    x.push_back(nodeX_[v]);
    y.push_back(nodeY_[v]);
  }
  DropSpikesAndDuplicates(x, y);
  DropSpikesAndDuplicates(x, y);

  // The turning angles of a simple loop add up to (b + 2) * 180 degrees when it runs
  // counter-clockwise and (b - 2) * 180 when it runs clockwise.
  const std::size_t b = x.size();
  AngleSum sum;
  for (std::size_t i = 0; i < b; ++i) {
    const std::size_t p = (i + b - 1) % b, q = (i + 1) % b;
    sum.Add(AngleBetween(x[p] - x[i], y[p] - y[i], x[q] - x[i], y[q] - y[i]));
  }
  const double degrees = sum.Value() / kPi * 180.0;
  const double vertices = static_cast<double>(b);
  if (std::fabs(degrees - (vertices + 2.0) * 180.0) < 0.01) {
    outerLoop_ = std::move(loop);
    return false;
  }
  std::reverse(loop.begin(), loop.end());
  outerLoop_ = std::move(loop);
  return !(std::fabs(degrees - (vertices - 2.0) * 180.0) < 0.01);
}

void CDivideTria::AddHoleLoop(int n, const int* nodes) {
  if (!ValidNodes(n, nodes)) return;
  std::vector<int> loop(nodes, nodes + n);
  if (n >= 3) {
    AngleSum sum;
    for (int i = 0; i < n; ++i) {
      const int v = loop[i], p = loop[(i + n - 1) % n], q = loop[(i + 1) % n];
      sum.Add(AngleBetween(nodeX_[q] - nodeX_[v], nodeY_[q] - nodeY_[v], nodeX_[p] - nodeX_[v], nodeY_[p] - nodeY_[v]));
    }
    // Interior angles summing to (n - 2) pi: the hole runs counter-clockwise.
    if (std::fabs(1.0 - sum.Value() / ((n - 2) * kPi)) < 0.001) std::reverse(loop.begin(), loop.end());
  }
  holeLoops_.push_back(std::move(loop));
}

void CDivideTria::LinkCircle(const std::vector<int>& loop) {
  const std::size_t n = loop.size();
  for (std::size_t i = 0; i < n; ++i) {
    next_[loop[i]] = loop[(i + 1) % n];
    previous_[loop[i]] = loop[(i + n - 1) % n];
  }
}

bool CDivideTria::ClipConvexFan() {
  const std::size_t n = outerLoop_.size();
  if (!holeLoops_.empty() || n < 3) return false;
  const auto x = [this](std::size_t i) { return nodeX_[outerLoop_[i % outerLoop_.size()]]; };
  const auto y = [this](std::size_t i) { return nodeY_[outerLoop_[i % outerLoop_.size()]]; };
  for (std::size_t i = 0; i < n; ++i)  // no corner turns clockwise
    if (Orientation(x(i + n - 1), y(i + n - 1), x(i), y(i), x(i + 1), y(i + 1)) < 0) return false;
  for (std::size_t i = 1; i + 1 < n; ++i)  // and no triangle of the fan either
    if (Orientation(x(0), y(0), x(i), y(i), x(i + 1), y(i + 1)) < 0) return false;
  for (std::size_t i = 1; i + 1 < n; ++i) {
    triangles_.push_back(outerLoop_[0]);
    triangles_.push_back(outerLoop_[i]);
    triangles_.push_back(outerLoop_[i + 1]);
  }
  return true;
}

void CDivideTria::BuildMergedLoop(std::vector<int>* firstNodes) {
  LoopBuilderSettings& settings = GetLoopBuilderSettings();
  if (settings.LoopDebugOutput) DumpDebugFiles();
  const std::size_t earlier = triangles_.size();
  firstTriangle_ = earlier;
  stopped_ = false;
  stepsSinceAsked_ = 0;
  workDone_ = 0;
  std::vector<std::vector<int>> loops{outerLoop_};
  loops.insert(loops.end(), holeLoops_.begin(), holeLoops_.end());
  double scale = 0;  // what the area is measured against
  for (const std::vector<int>& loop : loops) scale += std::fabs(LoopArea(loop));
  double area = ClipLoops(firstNodes);
  if (stopped_) {
    triangles_.resize(earlier);
    return;
  }
  if (Covers(earlier, area, scale)) return;
  // The ear clipping did not finish, or its triangles overlap: none of them is kept,
  // and the loops are cut into slabs instead, which always cover them.
  triangles_.resize(earlier);
  TriangulateEvenOddRegion(nodeX_, nodeY_, loops, triangles_);
  area -= dentArea_;  // the slabs cover the loops as given, dents and all
  if (Covers(earlier, std::fabs(area), scale) || settings.IgnoreLoopErrors) return;
  double covered = 0;
  for (int i = static_cast<int>(earlier / 3); i < TriangleCount(); ++i) covered += TriangleArea(i);
  const int first = loops[0].empty() ? -1 : loops[0][0];
  LogMessage(FillPlaceholders(
      TranslateText("$LOOPERROR"),
      {FormatText("%g", first < 0 ? 0.0 : nodeX_[first]), FormatText("%g", first < 0 ? 0.0 : nodeY_[first]),
       FormatText("%.9g", covered), FormatText("%.9g", std::fabs(area))}));
}

void CDivideTria::AppendPolygon(const std::vector<int>& outer, const std::vector<std::vector<int>>& holes) {
  std::vector<int> nodeOf(outer);
  for (const std::vector<int>& hole : holes) nodeOf.insert(nodeOf.end(), hole.begin(), hole.end());
  if (outer.empty() || !ValidNodes(static_cast<int>(nodeOf.size()), nodeOf.data())) return;
  std::vector<double> x, y;
  for (int v : nodeOf) x.push_back(nodeX_[v]), y.push_back(nodeY_[v]);
  CDivideTria piece;
  piece.SetNodes(static_cast<int>(x.size()), x.data(), y.data());
  std::vector<int> loop(outer.size());
  std::iota(loop.begin(), loop.end(), 0);
  piece.SetOuterLoop(static_cast<int>(loop.size()), loop.data());
  int first = static_cast<int>(outer.size());
  for (const std::vector<int>& hole : holes) {
    loop.resize(hole.size());
    std::iota(loop.begin(), loop.end(), first);
    piece.AddHoleLoop(static_cast<int>(loop.size()), loop.data());
    first += static_cast<int>(hole.size());
  }
  piece.BuildMergedLoop();
  for (int k = static_cast<int>(nodeOf.size()); k < piece.NodeCount(); ++k)
    nodeOf.push_back(AddNodes(1, &piece.nodeX_[k], &piece.nodeY_[k]));
  for (int v : piece.triangles_) triangles_.push_back(nodeOf[v]);
}

double CDivideTria::LoopArea(const std::vector<int>& loop) const {
  if (loop.empty()) return 0;
  const double x0 = nodeX_[loop[0]], y0 = nodeY_[loop[0]];
  double twice = 0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const int a = loop[i], b = loop[(i + 1) % loop.size()];
    twice += (nodeX_[a] - x0) * (nodeY_[b] - y0) - (nodeY_[a] - y0) * (nodeX_[b] - x0);
  }
  return twice / 2;
}

bool CDivideTria::Covers(std::size_t firstTriangle, double area, double scale) const {
  double sum = 0;
  for (std::size_t t = firstTriangle; t + 2 < triangles_.size(); t += 3) {
    const int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
    if (Orientation(nodeX_[a], nodeY_[a], nodeX_[b], nodeY_[b], nodeX_[c], nodeY_[c]) < 0) return false;
    sum += TriangleArea(static_cast<int>(t / 3));
  }
  return std::fabs(sum - area) <= kAreaTolerance * scale;
}

double CDivideTria::DropRoundingDents(std::vector<int>& loop) const {
  const std::size_t n = loop.size();
  if (n < kDentLoopSize) return 0;
  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
  std::size_t start = 0;  // the lowest vertex of the leftmost: a corner of the hull, kept
  for (std::size_t i = 0; i < n; ++i) {
    const double x = nodeX_[loop[i]], y = nodeY_[loop[i]];
    if (!std::isfinite(x) || !std::isfinite(y)) return 0;
    if (x < nodeX_[loop[start]] || (x == nodeX_[loop[start]] && y < nodeY_[loop[start]])) start = i;
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  const double tolerance = kDentShare * std::hypot(maxX - minX, maxY - minY);
  // Twice the signed area of the triangle a, b, c.
  const auto cross = [this](int a, int b, int c) {
    return (nodeX_[b] - nodeX_[a]) * (nodeY_[c] - nodeY_[a]) - (nodeY_[b] - nodeY_[a]) * (nodeX_[c] - nodeX_[a]);
  };
  std::vector<int> kept;
  kept.reserve(n + 1);
  double added = 0;
  const auto turn = [this](int a, int b, int c) {
    return Orientation(nodeX_[a], nodeY_[a], nodeX_[b], nodeY_[b], nodeX_[c], nodeY_[c]);
  };
  for (std::size_t k = 0; k <= n; ++k) {
    const int v = loop[(start + k) % n], w = loop[(start + k + 1) % n];
    // A dent is a lone vertex turning the wrong way between corners that turn the
    // right way, no further off the line from the vertex before it to the one after it
    // than rounding: a smooth stretch of real concavity is never one.
    if (kept.size() >= 2) {
      const int a = kept[kept.size() - 2], b = kept.back();
      const bool lone =
          turn(a, b, v) < 0 && turn(b, v, w) >= 0 && (kept.size() < 3 || turn(kept[kept.size() - 3], a, b) >= 0);
      const double chord = std::hypot(nodeX_[v] - nodeX_[a], nodeY_[v] - nodeY_[a]);
      const double twice = cross(a, b, v);
      if (lone && chord > 0 && -twice <= tolerance * chord) {
        added -= twice / 2;
        kept.pop_back();
      }
    }
    kept.push_back(v);
  }
  kept.pop_back();  // the start again
  if (kept.size() < 3 || kept.size() == n) return 0;
  loop = std::move(kept);
  return added;
}

double CDivideTria::ClipLoops(std::vector<int>* firstNodes) {
  errorPosition_ = -1;
  dentArea_ = DropRoundingDents(outerLoop_);
  double area = LoopArea(outerLoop_);
  // Most loops of artwork are the convex outlines of strokes and pads: they need no
  // links and no grid.
  if (ClipConvexFan()) {
    if (firstNodes) firstNodes->push_back(outerLoop_[0]);
    return area;
  }

  const int n = NodeCount();
  // Every split and bridge adds a position; room for as many as there are nodes keeps
  // large loops from copying their arrays as they grow.
  for (std::vector<int>* positions : {&next_, &previous_, &nodeOfPosition_, &clipped_, &pieceOf_})
    positions->reserve(2 * static_cast<std::size_t>(n));
  next_.assign(n, -1);
  previous_.assign(n, -1);
  clipped_.assign(n, 0);
  nodeOfPosition_.resize(n);
  for (int i = 0; i < n; ++i) nodeOfPosition_[i] = i;
  pieceOf_.assign(n, -1);
  LinkCircle(outerLoop_);
  for (int v : outerLoop_) pieceOf_[v] = 0;
  holeOpen_.assign(holeLoops_.size() + 1, 0);
  for (std::size_t h = 0; h < holeLoops_.size(); ++h) {
    LinkCircle(holeLoops_[h]);
    const int id = static_cast<int>(h) + 1;
    holeOpen_[id] = 1;
    for (int v : holeLoops_[h]) pieceOf_[v] = id;
  }
  nextPiece_ = static_cast<int>(holeLoops_.size()) + 1;
  BuildCandidateGrid();
  // n nodes and h holes make about n + 2 h triangles.
  triangles_.reserve(triangles_.size() + 3 * (static_cast<std::size_t>(n) + 2 * holeLoops_.size()));

  if (!outerLoop_.empty()) ClipEars(outerLoop_[0]);
  int failedAt = errorPosition_;

  if (firstNodes && !outerLoop_.empty()) firstNodes->push_back(outerLoop_[0]);
  // Holes that were never bridged (outside the outer loop, or inside another hole)
  // are clipped in order as polygons of their own, and holes inside them are bridged
  // into them. A bridged hole takes its area away; one clipped on its own adds it.
  std::vector<char> ownPolygon(holeLoops_.size(), 0);
  for (std::size_t h = 0; h < holeLoops_.size(); ++h) {
    const int id = static_cast<int>(h) + 1;
    if (stopped_) break;
    if (!holeOpen_[id]) continue;
    holeOpen_[id] = 0;  // now the polygon being clipped
    ownPolygon[h] = 1;
    area += std::fabs(LoopArea(holeLoops_[h]));
    outerLoop_ = std::move(holeLoops_[h]);
    std::reverse(outerLoop_.begin(), outerLoop_.end());
    LinkCircle(outerLoop_);
    errorPosition_ = -1;
    ClipEars(outerLoop_[0]);
    if (failedAt < 0) failedAt = errorPosition_;
    if (firstNodes) firstNodes->push_back(outerLoop_[0]);
  }
  for (std::size_t h = 0; h < holeLoops_.size(); ++h)
    if (!ownPolygon[h]) area -= std::fabs(LoopArea(holeLoops_[h]));
  holeLoops_.clear();
  errorPosition_ = failedAt;
  return area;
}

void CDivideTria::BuildCandidateGrid() {
  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
  for (int i = 0; i < NodeCount(); ++i) {
    if (!std::isfinite(nodeX_[i]) || !std::isfinite(nodeY_[i])) continue;
    minX = std::min(minX, nodeX_[i]);
    maxX = std::max(maxX, nodeX_[i]);
    minY = std::min(minY, nodeY_[i]);
    maxY = std::max(maxY, nodeY_[i]);
  }
  candidates_.Reset(minX, minY, maxX, maxY, nodeX_.size());
  // Outer positions can only block an ear while reflex, and a position never turns
  // reflex once convex: clipping and splitting only narrow the angles.
  for (int v : outerLoop_)
    if (next_[v] >= 0 && previous_[v] >= 0 && IsReflex(v)) candidates_.Insert(v, PosX(v), PosY(v));
  for (const auto& hole : holeLoops_)
    for (int v : hole) candidates_.Insert(v, PosX(v), PosY(v));
}

int CDivideTria::SideOfEdge(double x, double y, int i, int j) const {
  return Orientation(PosX(i), PosY(i), PosX(j), PosY(j), x, y);
}

bool CDivideTria::IsInEar(int m, int b, int d, int c) const {
  const double mx = PosX(m), my = PosY(m);
  const int s1 = SideOfEdge(mx, my, b, d);
  const int s2 = SideOfEdge(mx, my, d, c);
  const int s3 = SideOfEdge(mx, my, c, b);
  if (s1 > 0 && s2 > 0 && s3 > 0) return true;
  const int zeros = (s1 == 0) + (s2 == 0) + (s3 == 0);
  const int positives = (s1 > 0) + (s2 > 0) + (s3 > 0);
  if (zeros == 1 && positives == 2) return true;
  if (s1 == 0 && s2 == 0 && s3 > 0) {
    // m stands on the tip's point (a copy of the tip's node): its neighbours decide.
    const int p = previous_[m], q = next_[m];
    const int s4 = SideOfEdge(PosX(p), PosY(p), b, d), s5 = SideOfEdge(PosX(p), PosY(p), d, c);
    const int s6 = SideOfEdge(PosX(q), PosY(q), b, d), s7 = SideOfEdge(PosX(q), PosY(q), d, c);
    return (s4 > 0 && s5 > 0) || (s6 > 0 && s7 > 0) || (s4 >= 0 && s5 >= 0 && s6 >= 0 && s7 >= 0);
  }
  return false;
}

int CDivideTria::Turn(int p, int a, int q) const {
  return Orientation(PosX(p), PosY(p), PosX(a), PosY(a), PosX(q), PosY(q));
}

double CDivideTria::TriangleArea(int i) const {
  const int a = triangles_[3 * i], b = triangles_[3 * i + 1], c = triangles_[3 * i + 2];
  return 0.5 * ((nodeX_[b] - nodeX_[a]) * (nodeY_[c] - nodeY_[a]) - (nodeY_[b] - nodeY_[a]) * (nodeX_[c] - nodeX_[a]));
}

double CDivideTria::TotalArea() const {
  double sum = 0.0;
  for (int i = 0; i < TriangleCount(); ++i) sum += TriangleArea(i);
  return sum;
}

void CDivideTria::AddTriangle(int i, int j, int k) {
  triangles_.push_back(nodeOfPosition_[i]);
  triangles_.push_back(nodeOfPosition_[j]);
  triangles_.push_back(nodeOfPosition_[k]);
}

bool CDivideTria::IsReflex(int m) const { return Turn(previous_[m], m, next_[m]) < 0; }

void CDivideTria::ClipEars(int start) {
  // Each split hands two halves on; the first is finished before the second, and an
  // error anywhere ends the whole clipping.
  std::vector<int> pending{start};
  while (!pending.empty() && errorPosition_ < 0) {
    const int from = pending.back();
    pending.pop_back();
    ClipFrom(from, pending);
  }
}

bool CDivideTria::GoesOn() {
  stepsSinceAsked_ = 0;
  if (workLimit_ >= 0 && workDone_ > workLimit_) stopped_ = true;
  if (stopped_ || !goOn_) return !stopped_;
  // About one triangle per node is made.
  const double made = static_cast<double>(triangles_.size() - firstTriangle_) / 3;
  if (!goOn_(std::min(1.0, made / std::max(1, NodeCount())))) stopped_ = true;
  return !stopped_;
}

void CDivideTria::ClipFrom(int start, std::vector<int>& pending) {
  int b = start;
  const int piece = pieceOf_[start];
  const long long positionSteps = kClipStepsPerPosition * static_cast<long long>(next_.size());
  const long long stepLimit = std::max<long long>(kClipStepLimit, positionSteps);
  for (long long steps = 1;; ++steps) {
    if (steps > stepLimit || (++stepsSinceAsked_ >= kStepsBetweenAsks && !GoesOn())) {
      errorPosition_ = start;
      return;
    }
    const int d = next_[b], c = next_[d];
    if (clipped_[b] || c == b) return;
    if (Turn(b, d, c) < 0) {  // d is reflex
      b = d;
      continue;
    }
    const int g = FindPointInEar(b, d, c, piece);
    if (g < 0) {
      AddTriangle(b, d, c);
      clipped_[d] = 1;
      next_[b] = c;
      previous_[c] = b;
      // b may now be the tip of an ear itself: step back to try it, rather than
      // going on around a long curved loop and meeting it again only a whole round
      // later (which made smooth outlines of tens of thousands of vertices run out
      // of steps).
      if (const int before = previous_[b]; before != c && !clipped_[before]) b = before;
      continue;
    }
    // A sound loop splits fewer times than it has nodes; degenerate input (repeated
    // points, zero-area spikes) could otherwise keep splitting without end.
    if (next_.size() >= kMaxPositionsPerNode * nodeX_.size() + 16) {
      errorPosition_ = start;
      return;
    }
    // A hole's circle is linked already; bridging it in makes it part of this loop.
    const bool bridge = pieceOf_[g] != piece;
    if (bridge) BridgeHole(g, piece);
    // Split along b-g: a new position n on g's node continues from g's old successor.
    const int n = static_cast<int>(next_.size());
    const int afterG = next_[g];
    next_.push_back(afterG);
    previous_.push_back(b);
    nodeOfPosition_.push_back(nodeOfPosition_[g]);
    clipped_.push_back(0);
    pieceOf_.push_back(piece);
    previous_[afterG] = n;
    next_[g] = d;
    previous_[d] = g;
    next_[b] = n;
    AddTriangle(b, d, g);
    if (IsReflex(n)) candidates_.Insert(n, PosX(n), PosY(n));
    if (!bridge) SeparatePieces(g, n);
    pending.push_back(n);
    pending.push_back(g);
    return;
  }
}

int CDivideTria::FindPointInEar(int b, int d, int c, int piece) {
  const double x[3] = {PosX(b), PosX(d), PosX(c)}, y[3] = {PosY(b), PosY(d), PosY(c)};
  int g = -1;
  double gDistance = 0;
  // A point in the ear lies within its box; most points near the ear do not.
  const double minX = std::min({x[0], x[1], x[2]}), maxX = std::max({x[0], x[1], x[2]});
  const double minY = std::min({y[0], y[1], y[2]}), maxY = std::max({y[0], y[1], y[2]});
  candidates_.ForEachNearTriangle(x, y, [&](int m) {
    // Looking counts as a step, so that the limits are asked after long searches too.
    ++workDone_;
    ++stepsSinceAsked_;
    if (clipped_[m]) return false;  // gone for good
    const double mx = PosX(m), my = PosY(m);
    if (!(mx >= minX && mx <= maxX && my >= minY && my <= maxY)) return true;
    if (m == b || m == d || m == c) return true;
    if (mx == x[0] && my == y[0]) return true;  // seen from b in no direction
    const int owner = pieceOf_[m];
    const bool holeNode =
        owner != piece && owner >= 0 && owner < static_cast<int>(holeOpen_.size()) && holeOpen_[owner];
    if (owner != piece && !holeNode) return true;
    if (!IsInEar(m, b, d, c)) return true;
    if (!holeNode && !IsReflex(m)) return true;
    // Seen from b, the point must lie no further from the direction of d than the
    // best point so far (at first, than c). Both lie within the ear's angle at b,
    // less than a half turn, so the side of one direction against the other decides.
    const int limit = g < 0 ? c : g;
    const int side = Orientation(x[0], y[0], mx, my, PosX(limit), PosY(limit));
    if (side < 0) return true;
    const double distance = std::hypot(mx - x[0], my - y[0]);
    // Of points seen in the same direction the nearest is the one the diagonal can
    // reach; of copies of one point (a loop that touches itself), the one whose
    // angle opens towards b.
    const bool better = g < 0 || side > 0 || distance < gDistance ||
                        (distance == gDistance && !OpensTowards(g, x[0], y[0]) && OpensTowards(m, x[0], y[0]));
    if (better) {
      g = m;
      gDistance = distance;
    }
    return true;
  });
  return g;
}

bool CDivideTria::OpensTowards(int m, double x, double y) const {
  const int p = previous_[m], q = next_[m];
  const double ax = PosX(q) - PosX(m), ay = PosY(q) - PosY(m);  // the angle runs from a
  const double cx = PosX(p) - PosX(m), cy = PosY(p) - PosY(m);  // counter-clockwise to c
  const double vx = x - PosX(m), vy = y - PosY(m);
  const auto cross = [](double ux, double uy, double wx, double wy) { return ux * wy - uy * wx; };
  if (cross(ax, ay, cx, cy) >= 0) return cross(ax, ay, vx, vy) > 0 && cross(vx, vy, cx, cy) > 0;
  return !(cross(cx, cy, vx, vy) >= 0 && cross(vx, vy, ax, ay) >= 0);
}

void CDivideTria::BridgeHole(int g, int piece) {
  holeOpen_[pieceOf_[g]] = 0;
  Relabel(g, piece);
}

void CDivideTria::Relabel(int from, int piece) {
  int m = from;
  for (std::size_t walked = 0; walked < next_.size() && m >= 0; ++walked) {
    pieceOf_[m] = piece;
    m = next_[m];
    if (m == from) return;
  }
}

void CDivideTria::SeparatePieces(int a, int b) {
  // Walk both circles at once: the cost is that of the smaller one.
  int ma = next_[a], mb = next_[b];
  for (std::size_t walked = 0; walked < next_.size() && ma >= 0 && mb >= 0; ++walked) {
    if (ma == a) return Relabel(a, nextPiece_++);
    if (mb == b) return Relabel(b, nextPiece_++);
    ma = next_[ma];
    mb = next_[mb];
  }
}

void CDivideTria::DumpDebugFiles() {
  LoopBuilderSettings& settings = GetLoopBuilderSettings();
  ++settings.DumpCounter;
  if (settings.DebugFolder.empty()) return;
  const auto writeLoop = [this, &settings](const std::string& suffix, const std::vector<int>& loop) {
    const std::string name = FormatText("KALVO_LOOPDEBUG_%03d_%s.txt", settings.DumpCounter, suffix.c_str());
    FilePtr file = OpenFile(settings.DebugFolder / name, "wb");
    if (!file) return;  // a debug aid: an unwritable folder only loses the dump
    WriteEncodedText(file.get(), kEncodingAnsi, "%10d \n", static_cast<int>(loop.size()));
    for (int v : loop) WriteEncodedText(file.get(), kEncodingAnsi, "%20.16e , %20.16e , 0 \n", nodeX_[v], nodeY_[v]);
  };
  writeLoop("OUT", outerLoop_);
  for (std::size_t i = 0; i < holeLoops_.size(); ++i)
    writeLoop(FormatText("IN%03d", static_cast<int>(i)), holeLoops_[i]);
  std::vector<int> all(nodeX_.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  writeLoop("NODE", all);
}
