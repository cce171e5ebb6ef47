/*
 * Builds one triangulation for each outline of a set, together with the holes whose first vertex
 * lies inside it, then removes from the set the loops that no triangulation took. Loop indices
 * handed back are first recorded against the set as given and translated once the set has been
 * compacted. An optional work budget is charged outline by outline and can end the run early.
 */
#include "model/polygon_triangulation.h"

#include <algorithm>
#include <numeric>

#include "model/host.h"

void TriangulatePolygonSet(CoordinateSide& xs, CoordinateSide& ys, TriangulationList& list,
                           std::vector<std::vector<std::size_t>>* loopsOfEach, WorkBudget* work) {
  list.clear();
  if (loopsOfEach) loopsOfEach->clear();
  if (xs.size() != ys.size()) return;
  const std::size_t loops = xs.size();
  enum Mark { kUnused = 0, kOutlineLoop = -1, kHoleLoop = 1 };
  std::vector<int> marks(loops, kUnused);
  std::vector<int> orientation(loops);
  for (std::size_t j = 0; j < loops; ++j) orientation[j] = PolygonOrientation(xs[j], ys[j]);

  for (std::size_t j = 0; j < loops; ++j) {
    if (orientation[j] != kOrientationOutline) continue;
    // A hole whose first vertex lies outside the outline's box is not inside it.
    const auto [minX, maxX] = std::minmax_element(xs[j].begin(), xs[j].end());
    const auto [minY, maxY] = std::minmax_element(ys[j].begin(), ys[j].end());
    marks[j] = kOutlineLoop;
    list.emplace_back();
    CDivideTria& tria = list.back();
    if (loopsOfEach) loopsOfEach->push_back({j});
    const int n = static_cast<int>(std::min(xs[j].size(), ys[j].size()));
    tria.SetNodes(n, xs[j].data(), ys[j].data());
    std::vector<int> indices(n);
    std::iota(indices.begin(), indices.end(), 0);
    // This return skips the compaction, so the set stays as given and the recorded indices still
    // fit it.
    if (tria.SetOuterLoop(n, indices.data())) {
      LogMessage(TranslateText("$SELFCROSS3"));
      return;
    }
    for (std::size_t k = 0; k < loops; ++k) {
      if (orientation[k] != kOrientationHole) continue;
      // A hole has a nonzero area, so vertex 0 exists.
      const double hx = xs[k][0], hy = ys[k][0];
      if (!(hx >= *minX && hx <= *maxX && hy >= *minY && hy <= *maxY)) continue;
      if (!PointInPolygon(hx, hy, xs[j], ys[j])) continue;
      // A hole inside nested outlines is taken by each of them; marking it again changes nothing.
      marks[k] = kHoleLoop;
      const int m = static_cast<int>(std::min(xs[k].size(), ys[k].size()));
      const int first = tria.AddNodes(m, xs[k].data(), ys[k].data());
      std::vector<int> holeIndices(m);
      std::iota(holeIndices.begin(), holeIndices.end(), first);
      tria.AddHoleLoop(m, holeIndices.data());
      if (loopsOfEach) loopsOfEach->back().push_back(k);
    }
    if (work) tria.SetWorkLimit(work->left);
    tria.BuildMergedLoop();
    // Leaves the loop without returning, so the compaction still runs and the recorded indices
    // match the set.
    if (work && (!work->Take(tria.WorkDone()) || tria.Stopped())) {
      work->left = -1;
      break;
    }
  }

  // The loops kept move up over the ones removed.
  std::vector<std::size_t> keptIndex(loops);
  std::size_t kept = 0;
  for (std::size_t j = 0; j < loops; ++j) {
    // Recorded for dropped loops too, but just the entries of kept ones are used. If loop 1 of
    // three is dropped, the entries are 0, 1, 1 and loop 2 becomes loop 1.
    keptIndex[j] = kept;
    if (marks[j] == kUnused) continue;
    if (kept != j) {
      xs[kept] = std::move(xs[j]);
      ys[kept] = std::move(ys[j]);
    }
    ++kept;
  }
  xs.resize(kept);
  ys.resize(kept);
  if (loopsOfEach)
    for (auto& taken : *loopsOfEach)
      for (std::size_t& loop : taken) loop = keptIndex[loop];
}
