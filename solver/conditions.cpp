// Heat exchange across faces, heat sources, fixed temperatures and linear sources, added
// to the conduction matrix.
#include "solver/context.h"
#include "solver/faces.h"
#include "solver/messages.h"
#include "solver/phases.h"
#include "solver/regions.h"

namespace {

// A fixed temperature is imposed by a penalty on the diagonal.
constexpr double kPenalty = 1.0e10;

// Visits the entries of the regions of a group that have the wanted type, in list order.
// A stop releases the regions and groups, so the walk ends at once and reports it.
template <class Visit>
bool ForEachEntry(const SolverContext& ctx, const std::vector<int>& regions, int type, Visit visit) {
  for (std::size_t n = 0; n < regions.size(); ++n) {
    const int number = regions[n];
    const Region& region = RegionAt(ctx, number);
    if (region.type != type) continue;
    for (const RegionEntry& entry : region.entries) {
      visit(number, entry);
      if (ctx.Stopped()) return false;
    }
  }
  return true;
}

double CellVolume(const Grid& grid, const RegionEntry& cell) {
  return grid.dx[cell[0]] * grid.dy[cell[1]] * grid.dz[cell[2]];
}

bool HasMaterial(const Grid& grid, const RegionEntry& cell) {
  return grid.MAT[grid.At(cell[0], cell[1], cell[2])] != 0;
}

int CellRow(const Grid& grid, const RegionEntry& cell) { return grid.CellNumber(cell[0], cell[1], cell[2]) - 1; }

}  // namespace

void RGVENT_VOL(SolverContext& ctx) {
  if (ctx.Stopped() || !ctx.vent.opened) return;
  WriteTrace(ctx, "RGVENT_VOL");
  const Grid& grid = ctx.grid;
  for (VentGroup& group : ctx.vent.groups) {
    group.volume = 0.0;
    ForEachEntry(ctx, group.regions, kVolumeRegion, [&](int, const RegionEntry& cell) {
      if (HasMaterial(grid, cell)) group.volume += CellVolume(grid, cell);
    });
  }
}

void RGVENT(SolverContext& ctx) {
  if (ctx.Stopped() || !ctx.vent.opened) return;
  WriteTrace(ctx, "RGVENT");
  const Grid& grid = ctx.grid;
  LinearSystem& matrix = ctx.matrix;
  // A cell listed by several fixed-temperature groups (or twice in one) takes the penalty
  // once; the last listing gives its temperature.
  std::vector<bool> fixed;
  for (const VentGroup& group : ctx.vent.groups) {
    if (group.ltype == kVentSource) {
      double density = group.HSOC;
      if (group.IUNT == 2) density = group.volume > 0.0 ? group.HSOC / group.volume : 0.0;
      ForEachEntry(ctx, group.regions, kVolumeRegion, [&](int, const RegionEntry& cell) {
        if (HasMaterial(grid, cell)) matrix.AddSourceHeat(CellRow(grid, cell), CellVolume(grid, cell) * density);
      });
    } else if (group.ltype == kVentFixedTemperature) {
      if (fixed.empty()) fixed.assign(matrix.Cells(), false);
      ForEachEntry(ctx, group.regions, kVolumeRegion, [&](int, const RegionEntry& cell) {
        if (!HasMaterial(grid, cell)) return;
        const int row = CellRow(grid, cell);
        if (!fixed[row]) matrix.DIAG[row] += kPenalty;
        fixed[row] = true;
        matrix.MarkTied(row);
        matrix.RHS[row] = kPenalty * group.FIXT;
      });
    } else {
      ErrorUnexpected(ctx, false, "VENT-LTYP-NOTS-RCFX");
      return;
    }
  }
}

void SOURCE(SolverContext& ctx) {
  if (ctx.Stopped() || !ctx.source.opened) return;
  WriteTrace(ctx, "SOURCE");
  const Grid& grid = ctx.grid;
  LinearSystem& matrix = ctx.matrix;
  for (const SourceGroup& group : ctx.source.groups) {
    if (group.equation != 5) continue;
    if (group.ltype != kSourceCv) {
      ErrorUnexpected(ctx, false, "SRCE-LTYP-NOTS-RCCV");
      return;
    }
    ForEachEntry(ctx, group.regions, kVolumeRegion, [&](int, const RegionEntry& cell) {
      if (!HasMaterial(grid, cell)) return;
      const int row = CellRow(grid, cell);
      const double volume = CellVolume(grid, cell);
      matrix.DIAG[row] += group.SRCC * volume;
      matrix.RHS[row] += group.SRCC * group.SRCV * volume;
      if (group.SRCC * volume > 0.0) matrix.MarkTied(row);
    });
  }
}

void ADD_CONDITIONS(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  WriteTrace(ctx, "ADD_CONDITIONS");
  RGAENT(ctx);
  RGAENT_TCMDL(ctx);
  SOURCE(ctx);
  RGVENT(ctx);
  TCMDL_NODE_SOURCES(ctx);
}
