// Writing the board result file of a 1,000,000-cell board (100 x 100 x 100), as every
// calculation pass does: face fluxes, part face lists and about 40 MB of records.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "solver/context.h"
#include "solver/phases.h"

namespace {

void FillBoard(SolverContext& ctx, int n) {
  Grid& g = ctx.grid;
  g.im = g.jm = g.km = n;
  for (std::vector<double>* nodes : {&g.x, &g.y, &g.z}) {
    nodes->resize(n + 1);
    for (int i = 0; i <= n; ++i) (*nodes)[i] = i * 1e-3;
  }
  g.dx.assign(n + 1, 1e-3);
  g.dy.assign(n + 1, 1e-3);
  g.dz.assign(n + 1, 1e-3);
  // Cells are numbered from 1 to n in each direction, with a frame of one extra cell on either
  // side that stays 0. For n = 100 that makes 102 x 102 x 102 = 1,061,208 entries.
  const std::size_t framed = static_cast<std::size_t>(n + 2) * (n + 2) * (n + 2);
  g.MAT.assign(framed, 0);
  g.MPA.assign(framed, 0);
  ctx.materials = {};
  ctx.materials.defined = true;
  ctx.materials.count = 2;
  // Entry 0 is the outside, so a count of 2 goes with three entries in each list.
  ctx.materials.names = {"Outside", "fr4", "copper"};
  ctx.materials.conductivity = {{0, 0, 0}, {0.4, 0.4, 0.4}, {398, 398, 398}};
  ctx.materials.kinds = {0, 0, 0};
  ctx.parts = {};
  ctx.parts.count = 2;
  ctx.parts.names = {"Outside", "board", "plane"};
  ctx.parts.materials = {0, 1, 2};
  ctx.VAR.resize(g.CellCount());
  Region top;
  top.name = "top";
  top.type = kAreaRegion;
  for (int k = 1; k <= n; ++k)
    for (int j = 1; j <= n; ++j)
      for (int i = 1; i <= n; ++i) {
        // Every tenth layer of cells is copper. The same number serves as material and part,
        // because part 1 uses material 1 and part 2 uses material 2.
        const int material = k % 10 == 0 ? 2 : 1;
        g.MAT[g.At(i, j, k)] = material;
        g.MPA[g.At(i, j, k)] = material;
        // Cell numbers start at 1 but VAR at 0, hence the subtraction. For n = 100 the values run
        // from 20.12 to 32.
        ctx.VAR[g.CellNumber(i, j, k) - 1] = 20.0 + 0.01 * (i + j) + 0.1 * k;
        // Only the topmost cells add an entry, which gives n x n of them.
        if (k == n) top.entries.push_back({i, j, n + 1, 3});
      }
  ctx.regions = {top};
  AentGroup air;
  air.ltype = kTransfer2;
  air.TCOR = 20.0;
  air.HTRC = 10.0;
  air.regions = {1};
  ctx.aent.opened = true;
  ctx.aent.groups = {air};
}

void BM_WritePcbFile(benchmark::State& state) {
  SolverContext ctx;
  FillBoard(ctx, static_cast<int>(state.range(0)));
  const auto path = std::filesystem::temp_directory_path() / "kalvo_bench_board.pcb";
  ctx.pcb_file = {path.string(), true};
  for (auto _ : state) {
    PCB_FILE_WRT(ctx);
    if (ctx.Stopped()) state.SkipWithError("the board result file could not be written");
  }
  // The size must be read before the file is removed.
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
  std::filesystem::remove(path);
}
BENCHMARK(BM_WritePcbFile)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
