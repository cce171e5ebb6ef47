#include "import/cut_in_loops.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "import/gm2d_entity.h"

namespace {

struct Ends {
  double x0, y0, x1, y1;
};

bool PieceEnds(const Gm2DEntity& piece, Ends& ends) {
  if (piece.IsType(kGm2DSegment)) {
    const auto& s = static_cast<const Gm2DSegment&>(piece);
    ends = {s.Start.x, s.Start.y, s.End.x, s.End.y};
    return true;
  }
  if (piece.IsType(kGm2DArc)) {
    const auto& a = static_cast<const Gm2DArc&>(piece);
    ends = {a.Start.x, a.Start.y, a.End.x, a.End.y};
    return true;
  }
  return false;
}

// Twice the area the piece sweeps about the origin (x dy - y dx along it): for an arc,
// r² times its sweep and the chord's part about its centre.
double DoubleAreaOf(const Gm2DEntity& piece, const Ends& e) {
  if (piece.IsType(kGm2DArc)) {
    const auto& a = static_cast<const Gm2DArc&>(piece);
    return a.Radius * a.Radius * (a.EndAngle - a.StartAngle) + a.Centre.x * (e.y1 - e.y0) - a.Centre.y * (e.x1 - e.x0);
  }
  return e.x0 * e.y1 - e.x1 * e.y0;
}

}  // namespace

bool CutInLoopsOppose(const std::vector<Gm2DEntity*>& pieces) {
  const std::size_t n = pieces.size();
  std::vector<Ends> ends(n);
  for (std::size_t i = 0; i < n; ++i)
    if (!pieces[i] || !PieceEnds(*pieces[i], ends[i])) return true;
  // A cut-in: a straight piece along an axis and the one running back along all of it.
  // The straight pieces along an axis in the order of their ends, to find each one's
  // way back (a pour's contour has a hundred thousand pieces).
  using Key = std::tuple<double, double, double, double>;
  std::vector<std::pair<Key, std::size_t>> straight;
  for (std::size_t i = 0; i < n; ++i)
    if (pieces[i]->IsType(kGm2DSegment) && (ends[i].x0 == ends[i].x1 || ends[i].y0 == ends[i].y1))
      straight.push_back({{ends[i].x0, ends[i].y0, ends[i].x1, ends[i].y1}, i});
  std::sort(straight.begin(), straight.end());
  std::vector<bool> cutIn(n, false);
  bool any = false;
  for (const auto& [key, i] : straight) {
    if (cutIn[i]) continue;
    const Key back{std::get<2>(key), std::get<3>(key), std::get<0>(key), std::get<1>(key)};
    auto it = std::lower_bound(straight.begin(), straight.end(), std::pair<Key, std::size_t>{back, 0});
    for (; it != straight.end() && it->first == back; ++it)
      if (!cutIn[it->second] && it->second != i) {
        cutIn[i] = cutIn[it->second] = any = true;
        break;
      }
  }
  if (!any) return true;
  // The loops left: from each piece not yet walked, on along the piece that starts where
  // it ends (the next in the contour's order first).
  std::vector<std::pair<std::pair<double, double>, std::size_t>> starting;
  for (std::size_t i = 0; i < n; ++i)
    if (!cutIn[i]) starting.push_back({{ends[i].x0, ends[i].y0}, i});
  std::sort(starting.begin(), starting.end());
  std::vector<bool> walked(cutIn);
  std::vector<double> areas;
  for (std::size_t first = 0; first < n; ++first) {
    if (walked[first]) continue;
    double area = 0;
    for (std::size_t at = first;;) {
      walked[at] = true;
      area += DoubleAreaOf(*pieces[at], ends[at]);
      const std::pair<double, double> end{ends[at].x1, ends[at].y1};
      std::size_t next = n, wrapped = n;
      for (auto it = std::lower_bound(starting.begin(), starting.end(), std::make_pair(end, std::size_t{0}));
           it != starting.end() && it->first == end; ++it) {
        const std::size_t c = it->second;
        if (walked[c]) continue;
        if (c > at) next = std::min(next, c);
        else wrapped = std::min(wrapped, c);
      }
      if (next == n) next = wrapped;
      if (next == n) break;
      at = next;
    }
    areas.push_back(area);
  }
  std::size_t outline = 0;
  for (std::size_t k = 1; k < areas.size(); ++k)
    if (std::fabs(areas[k]) > std::fabs(areas[outline])) outline = k;
  for (std::size_t k = 0; k < areas.size(); ++k)
    if (k != outline && (areas[k] > 0) == (areas[outline] > 0)) return false;
  return true;
}
