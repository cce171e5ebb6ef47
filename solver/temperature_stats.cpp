/*
 * Reduces the solved temperatures to a minimum, maximum and average for each part, then lists and
 * stores them. ComputeTemperatureStats first gathers cell values by part, then replaces the
 * entries of parts that have a circuit model with values from the model's nodes.
 * TEMP_MIN_MAX_AVERAGE passes the result to the listing and moves the numbers into ctx.results. It
 * needs the solution in ctx.VAR, the part volumes and the node rows to be ready.
 */
#include "solver/temperature_stats.h"

#include <algorithm>

#include "solver/context.h"
#include "solver/listing.h"
#include "solver/phases.h"

TemperatureStats ComputeTemperatureStats(const SolverContext& ctx) {
  const Grid& grid = ctx.grid;
  const PartTable& parts = ctx.parts;
  TemperatureStats stats;
  // One extra entry lets part numbers index directly, with 0 unused. The extremes start reversed
  // so that the first temperature replaces both.
  stats.values.assign(parts.count + 1, {kUnsetExtreme, -kUnsetExtreme, 0.0});
  stats.listed.assign(parts.count + 1, false);
  auto in_table = [&](int part) { return part >= 1 && part <= parts.count; };

  for (int k = 1; k <= grid.km; ++k)
    for (int j = 1; j <= grid.jm; ++j)
      for (int i = 1; i <= grid.im; ++i) {
        const std::size_t at = grid.At(i, j, k);
        // The part number is checked before it is used as an index below.
        if (grid.MAT[at] == 0 || !in_table(grid.MPA[at])) continue;
        const double t = ctx.VAR[grid.CellNumber(i, j, k) - 1];
        std::array<double, 3>& part = stats.values[grid.MPA[at]];
        part[0] = std::min(part[0], t);
        part[1] = std::max(part[1], t);
        // Until the division below, the third value is a sum of volume times temperature. Cells of
        // volume 1 at 20 degrees and volume 3 at 40 degrees add up to 140, and a part volume of 4
        // makes that 35.
        part[2] += grid.dx[i] * grid.dy[j] * grid.dz[k] * t;
      }
  for (int p = 1; p <= parts.count; ++p) {
    // A part without volume stays unlisted, which also avoids dividing by zero.
    if (parts.volumes[p] <= 0.0) continue;
    stats.listed[p] = true;
    stats.values[p][2] /= parts.volumes[p];
  }
  // A model's nodes stand for its part; when two models share a part the later one wins.
  for (const CircuitModel& model : ctx.circuits.models) {
    if (!in_table(model.part)) continue;
    stats.listed[model.part] = true;
    std::array<double, 3>& part = stats.values[model.part];
    // Starting over discards whatever the cells or an earlier model put here. Nodes have no
    // volume, so the average is a plain mean: 30 and 50 give 40.
    part = {kUnsetExtreme, -kUnsetExtreme, 0.0};
    for (const CircuitNode& node : model.nodes) {
      const double t = ctx.VAR[node.row - 1];
      part[0] = std::min(part[0], t);
      part[1] = std::max(part[1], t);
      part[2] += t;
    }
    if (!model.nodes.empty()) part[2] /= static_cast<double>(model.nodes.size());
  }
  return stats;
}

std::vector<std::string> TemperatureStatsListing(const SolverContext& ctx, const TemperatureStats& stats) {
  std::vector<std::string> lines = {" ", "  TEMPERATURE MINIMUM-MAXIMUM-AVERAGE",
                                    "      MINIMUM  MAXIMUM  AVERAGE      VOLUME  PARTS"};
  for (int p = 1; p <= ctx.parts.count; ++p) {
    if (!stats.listed[p]) continue;
    const std::array<double, 3>& v = stats.values[p];
    lines.push_back("    " + FormatF(v[0], 9, 2) + FormatF(v[1], 9, 2) + FormatF(v[2], 9, 2) +
                    FormatE(ctx.parts.volumes[p], 12, 4) + "  " + ListedName(ctx.parts.names[p]));
  }
  return lines;
}

void TEMP_MIN_MAX_AVERAGE(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  TemperatureStats stats = ComputeTemperatureStats(ctx);
  for (const std::string& line : TemperatureStatsListing(ctx, stats)) ctx.list.Line(line);
  // The move comes last because the listing still reads these values.
  ctx.results.TEMP_STATS = std::move(stats.values);
}
