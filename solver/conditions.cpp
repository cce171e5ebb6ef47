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

// Moves the conduction coupling across a face with material on both sides into the two
// diagonals, so the face conducts nothing until a condition couples it again.
void CutFace(LinearSystem& matrix, const FaceGeometry& face) {
  const int low = std::min(face.first.row, face.second.row);
  const int high = std::max(face.first.row, face.second.row);
  double& coefficient = matrix.Upper(face.axis - 1, low);
  matrix.DIAG[low] += coefficient;
  matrix.DIAG[high] += coefficient;
  coefficient = 0.0;
}

void CoupleFace(SolverContext& ctx, const FaceGeometry& face, double g, double temperature) {
  LinearSystem& matrix = ctx.matrix;
  const bool first = face.first.material >= 1, second = face.second.material >= 1;
  if (first && second) {
    matrix.DIAG[face.first.row] += g;
    matrix.DIAG[face.second.row] += g;
    matrix.Upper(face.axis - 1, std::min(face.first.row, face.second.row)) -= g;
  } else {
    const int row = first ? face.first.row : face.second.row;
    matrix.DIAG[row] += g;
    matrix.RHS[row] += g * temperature;
    if (g > 0.0) matrix.MarkTied(row);
  }
}

bool BothSidesHaveMaterial(const FaceGeometry& face) {
  return face.flag == 0 && face.first.material >= 1 && face.second.material >= 1;
}

}  // namespace

void RGAENT(SolverContext& ctx) {
  if (ctx.Stopped() || !ctx.aent.opened) return;
  WriteTrace(ctx, "RGAENT");
  for (std::size_t g = 0; g < ctx.aent.groups.size(); ++g) {
    const AentGroup& group = ctx.aent.groups[g];
    ForEachEntry(ctx, group.regions, kAreaRegion, [&](int, const RegionEntry& entry) {
      const FaceGeometry face = FACE_NEIGHBOUR_GEOMETRY(ctx, entry);
      if (BothSidesHaveMaterial(face)) CutFace(ctx.matrix, face);
    });
    if (group.ltype != kConduction && group.ltype != kTransfer2) continue;
    const bool going_on = ForEachEntry(ctx, group.regions, kAreaRegion, [&](int region, const RegionEntry& entry) {
      // Faces of a thermal-circuit node's region exchange heat with the node instead.
      if (FIND_TCMDL_NODE(ctx, region).row != 0) return;
      const FaceGeometry face = FACE_NEIGHBOUR_GEOMETRY(ctx, entry);
      if (face.flag != 0) return;
      const double g = FACE_CONDITION_COEFFICIENT(ctx, group, face);
      if (!ctx.Stopped()) CoupleFace(ctx, face, g, group.TCOR);
    });
    if (!going_on) return;
  }
}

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
