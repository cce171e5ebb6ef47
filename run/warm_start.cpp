/*
 * Gives a pass its starting temperatures from the field an earlier pass left in the store.
 * FillInitialTemperatureField belongs before a solve and KeepRunTemperatureField after it; both do
 * nothing unless FastCalc is set. Pass 0 starts at ambient, pass 1 interpolates the kept field
 * onto its own x and y grid, and later passes copy it cell for cell. Slices are matched by index,
 * so nothing is interpolated in z.
 */
#include "run/warm_start.h"

#include <algorithm>

namespace {

// Needs count + 1 lines: 0, 2, 6 give the centres 1 and 4.
std::vector<double> Centres(const std::vector<double>& lines, int count) {
  std::vector<double> centres(count);
  for (int i = 0; i < count; ++i) centres[i] = (lines[i] + lines[i + 1]) * 0.5;
  return centres;
}

// Material of cell (i, j, k) (0-based) in the solver's framed array.
int FramedMaterial(const std::int32_t* material, const WarmStartGrid& g, int i, int j, int k) {
  // The frame is one cell thick on every side, hence the + 1 and + 2; x runs fastest. With im 4
  // and jm 3, cell (0, 0, 0) sits at 1 + 6 x (1 + 5) = 37.
  return material[(i + 1) +
                  static_cast<std::size_t>(g.im + 2) * ((j + 1) + static_cast<std::size_t>(g.jm + 2) * (k + 1))];
}

// The largest lo with c[lo] <= v; -1 below the first, n-1 at or past the last.
int Bracket(const std::vector<double>& c, double v) {
  // Needs a non-empty ascending list. For 1, 4, 9: 0.5 gives -1, 4 gives 1 and 9 gives 2.
  const int n = static_cast<int>(c.size());
  if (v < c[0]) return -1;
  if (v >= c[n - 1]) return n - 1;
  return static_cast<int>(std::upper_bound(c.begin(), c.end(), v) - c.begin()) - 1;
}

}  // namespace

// Each fine cell takes a weighted mean of the four kept cells around it, leaving out those of
// another material when sameMaterialOnly is set. If that leaves none, a ring search steps in.
void InterpolateCoarseTemperature(const KeptSlice& kept, const std::vector<double>& fineX,
                                  const std::vector<double>& fineY, const int* fineMaterial, bool sameMaterialOnly,
                                  double* out) {
  const int a = static_cast<int>(kept.xc.size());
  const int b = static_cast<int>(kept.yc.size());
  const int fx = static_cast<int>(fineX.size());
  for (int row = 0; row < static_cast<int>(fineY.size()); ++row) {
    for (int col = 0; col < fx; ++col) {
      const double x = fineX[col];
      const double y = fineY[row];
      const int m = fineMaterial[col + static_cast<std::size_t>(fx) * row];
      const int lo = Bracket(kept.xc, x);
      const int lo2 = Bracket(kept.yc, y);
      const double x0 = lo < 0 ? kept.xc[0] - 100000.0 : kept.xc[lo];
      const double x1 = lo >= a - 1 ? kept.xc[a - 1] + 100000.0 : kept.xc[lo + 1];
      const double y0 = lo2 < 0 ? kept.yc[0] - 100000.0 : kept.yc[lo2];
      const double y1 = lo2 >= b - 1 ? kept.yc[b - 1] + 100000.0 : kept.yc[lo2 + 1];
      const int i0 = std::max(lo, 0), i1 = std::min(lo + 1, a - 1);
      const int j0 = std::max(lo2, 0), j1 = std::min(lo2 + 1, b - 1);
      const int corner[4][2] = {{i0, j0}, {i1, j0}, {i0, j1}, {i1, j1}};
      double w[4] = {1, 1, 1, 1};
      if (sameMaterialOnly) {
        for (int c = 0; c < 4; ++c)
          if (kept.material[corner[c][0] + a * corner[c][1]] != m) w[c] = 0;
      }
      const double dx0 = x - x0, dx1 = x1 - x, dy0 = y - y0, dy1 = y1 - y;
      // A point exactly on a kept line would divide by zero, so the corners off that line are
      // dropped first. The upper distances cannot be 0, because Bracket puts such a point on the
      // lower line.
      if (dx0 == 0 && dy0 == 0) {
        w[1] = w[2] = w[3] = 0;
      } else if (dx0 == 0) {
        w[1] = w[3] = 0;
        w[0] /= dy0, w[2] /= dy1;
      } else if (dy0 == 0) {
        w[2] = w[3] = 0;
        w[0] /= dx0, w[1] /= dx1;
      } else {
        // Inverse distances, normalised by the sum, equal bilinear weights while all corners
        // count: 1 from one line and 3 from the next gives 0.75 and 0.25.
        w[0] /= dx0 * dy0, w[1] /= dx1 * dy0, w[2] /= dx0 * dy1, w[3] /= dx1 * dy1;
      }
      const double sum = w[0] + w[1] + w[2] + w[3];
      double t = 0;
      if (sum != 0) {
        for (int c = 0; c < 4; ++c) t += w[c] * kept.temperature[corner[c][0] + a * corner[c][1]];
        t /= sum;
      } else {
        // The nearest kept cell of the same material on square rings around (lo, lo2).
        bool found = false;
        // If nine rings hold no match, t stays 0. Within a ring the first match in row order wins.
        for (int r = 1; r <= 9 && !found; ++r) {
          for (int j = lo2 - r; j <= lo2 + r && !found; ++j) {
            const bool edgeRow = j == lo2 - r || j == lo2 + r;
            // Inner rows visit only the ring's two ends: lo 5 and r 2 give columns 3 and 7.
            for (int i = lo - r; i <= lo + r; i += (edgeRow ? 1 : 2 * r)) {
              if (i < 0 || i >= a || j < 0 || j >= b) continue;
              if (kept.material[i + a * j] == m) {
                t = kept.temperature[i + a * j];
                found = true;
                break;
              }
            }
          }
        }
      }
      out[col + static_cast<std::size_t>(fx) * row] = t;
    }
  }
}

void WarmStartStore::FillInitialTemperatureField(const FastCalcOptions& options, int pass, double ambient,
                                                 const WarmStartGrid& g, const std::int32_t* material,
                                                 double* unknowns) {
  if (!options.FastCalc) return;
  const std::size_t cells = static_cast<std::size_t>(g.im) * g.jm * g.km;
  FineCentreX = Centres(*g.meshX, g.im);
  FineCentreY = Centres(*g.meshY, g.jm);
  FineMaterial.assign(cells, 0);
  InterpolatedField.assign(cells, 0.0);
  if (pass == 0) {
    std::fill(unknowns, unknowns + cells, ambient);
    return;
  }
  if (pass >= 2) {
    // The previous pass solved the same grid.
    if (KeptTemperature.size() == cells) std::copy(KeptTemperature.begin(), KeptTemperature.end(), unknowns);
    return;
  }
  const std::size_t slice = static_cast<std::size_t>(g.im) * g.jm;
  // Kept slices have their own size, as the earlier grid may be coarser in x and y.
  const std::size_t keptSlice = KeptCentreX.size() * KeptCentreY.size();
  for (int k = 0; k < g.km; ++k) {
    int* fineMat = FineMaterial.data() + slice * k;
    for (int j = 0; j < g.jm; ++j)
      for (int i = 0; i < g.im; ++i)
        fineMat[i + static_cast<std::size_t>(g.im) * j] = FramedMaterial(material, g, i, j, k);
    double* out = InterpolatedField.data() + slice * k;
    // A slice the kept field does not have (the stack changed) starts from 0.
    if (!KeptCentreX.empty() && !KeptCentreY.empty() && k < KeptSlices) {
      const KeptSlice kept{KeptCentreX, KeptCentreY, KeptMaterial.data() + keptSlice * k,
                           KeptTemperature.data() + keptSlice * k};
      InterpolateCoarseTemperature(kept, FineCentreX, FineCentreY, fineMat, options.FastCalcMaterial != 0, out);
    }
    std::copy(out, out + slice, unknowns + slice * k);
  }
}

// Stores the materials without the frame, in the same x, y, z order as the temperatures, so one
// index serves both.
void WarmStartStore::KeepRunTemperatureField(const FastCalcOptions& options, int pass, const WarmStartGrid& g,
                                             const std::int32_t* material, double* unknowns) {
  if (!options.FastCalc) return;
  const std::size_t cells = static_cast<std::size_t>(g.im) * g.jm * g.km;
  KeptCentreX = Centres(*g.meshX, g.im);
  KeptCentreY = Centres(*g.meshY, g.jm);
  KeptSlices = g.km;
  KeptMaterial.resize(cells);
  std::size_t n = 0;
  for (int k = 0; k < g.km; ++k)
    for (int j = 0; j < g.jm; ++j)
      for (int i = 0; i < g.im; ++i) KeptMaterial[n++] = FramedMaterial(material, g, i, j, k);
  // Has to come before the map check below, which overwrites unknowns with the interpolated start;
  // pass 2 then still begins from the solved field.
  KeptTemperature.assign(unknowns, unknowns + cells);
  if (options.FastCalcMapCheck && pass == 1 && InterpolatedField.size() == cells) {
    std::copy(InterpolatedField.begin(), InterpolatedField.end(), unknowns);
  }
}

// One store for the whole process, built at the first call, which is how the field outlives a
// pass.
WarmStartStore& GetWarmStartStore() {
  static WarmStartStore store;
  return store;
}
