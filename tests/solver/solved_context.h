/*
 * Fills a SolverContext by hand, so that a test of the result steps needs no S file and no solve.
 * The constructor sizes the arrays and enters number 0 as "Outside" in the material and part
 * tables; AddMaterial and AddPart then return the numbers that SetCell writes into the grid.
 * SumPartVolumes reads those numbers and the widths, so it has to follow the last SetCell and any
 * change to ctx.grid.dx.
 */
#pragma once
// A solver context built in memory as the input and solve phases would leave it, for the
// result steps: a grid with uniform widths per axis, materials, parts, regions, groups
// and a solution set cell by cell.
#include <string>
#include <vector>

#include "solver/context.h"
#include "solver/solver_callbacks.h"

class SolvedContext {
 public:
  SolvedContext(int im, int jm, int km, double dx, double dy, double dz) {
    // Static because ctx keeps a plain pointer to it, which has to stay valid as long as ctx is
    // used.
    static SolverCallbacks defaults;
    ctx.callbacks = &defaults;
    Grid& g = ctx.grid;
    g.im = im;
    g.jm = jm;
    g.km = km;
    auto nodes = [](int n, double w) {
      std::vector<double> v(n + 1);
      for (int i = 0; i <= n; ++i) v[i] = i * w;
      return v;
    };
    g.x = nodes(im, dx);
    g.y = nodes(jm, dy);
    g.z = nodes(km, dz);
    g.dx.assign(im + 1, dx);
    g.dy.assign(jm + 1, dy);
    g.dz.assign(km + 1, dz);
    // A frame of one cell on both sides of each axis: 3 x 1 x 1 cells need 5 x 3 x 3 = 45 entries.
    const std::size_t framed = static_cast<std::size_t>(im + 2) * (jm + 2) * (km + 2);
    g.MAT.assign(framed, 0);
    g.MPA.assign(framed, 0);
    ctx.materials.defined = true;
    ctx.materials.names = {"Outside"};
    ctx.materials.conductivity = {{0, 0, 0}};
    ctx.materials.kinds = {0};
    ctx.parts.names = {"Outside"};
    ctx.parts.materials = {0};
    ctx.row_count = g.CellCount();
    ctx.VAR.assign(ctx.row_count, 0.0);
  }

  int AddMaterial(const std::string& name, double k, int kind = kConstantMaterial) {
    ctx.materials.names.push_back(name);
    ctx.materials.conductivity.push_back({k, k, k});
    ctx.materials.kinds.push_back(kind);
    return ++ctx.materials.count;
  }
  int AddPart(const std::string& name, int material) {
    ctx.parts.names.push_back(name);
    ctx.parts.materials.push_back(material);
    return ++ctx.parts.count;
  }
  void SetCell(int i, int j, int k, int material, int part, double temperature) {
    const std::size_t at = ctx.grid.At(i, j, k);
    ctx.grid.MAT[at] = material;
    ctx.grid.MPA[at] = part;
    // VAR counts from 0, CellNumber from 1.
    ctx.VAR[ctx.grid.CellNumber(i, j, k) - 1] = temperature;
  }
  // Part volumes as the preprocess phase sums them: cells with material only.
  void SumPartVolumes() {
    const Grid& g = ctx.grid;
    ctx.parts.volumes.assign(ctx.parts.count + 1, 0.0);
    for (int k = 1; k <= g.km; ++k)
      for (int j = 1; j <= g.jm; ++j)
        for (int i = 1; i <= g.im; ++i) {
          const std::size_t at = g.At(i, j, k);
          // A part number above the table, such as 7 with one part, would index past volumes.
          if (g.MAT[at] != 0 && g.MPA[at] >= 1 && g.MPA[at] <= ctx.parts.count)
            ctx.parts.volumes[g.MPA[at]] += g.dx[i] * g.dy[j] * g.dz[k];
        }
  }
  int AddRegion(const std::string& name, int type, std::vector<RegionEntry> entries) {
    Region r;
    r.name = name;
    r.type = type;
    for (const RegionEntry& entry : entries) r.entries.push_back(entry);
    ctx.regions.push_back(std::move(r));
    // The size after the push is the region's number counted from 1.
    return static_cast<int>(ctx.regions.size());
  }
  void AddAentGroup(int ltype, double tcor, double htrc, std::vector<int> regions) {
    AentGroup g;
    g.ltype = ltype;
    g.TCOR = tcor;
    g.HTRC = htrc;
    g.regions = std::move(regions);
    ctx.aent.opened = true;
    ctx.aent.groups.push_back(std::move(g));
  }

  SolverContext ctx;
};
