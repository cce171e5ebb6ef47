// What the assembly relies on, checked once before it: every cell's and every part's
// material and part defined, cell widths and the conductivities in use positive.
#include <algorithm>
#include <cmath>
#include <vector>

#include "solver/context.h"
#include "solver/messages.h"
#include "solver/phases.h"

namespace {

bool Positive(double value) { return value > 0.0 && std::isfinite(value); }

std::string CellText(int i, int j, int k) {
  return "CELL(" + FormatI(i, 5) + "," + FormatI(j, 5) + "," + FormatI(k, 5) + ")";
}

bool CheckWidths(SolverContext& ctx) {
  const Grid& grid = ctx.grid;
  const std::vector<double>* widths[3] = {&grid.dx, &grid.dy, &grid.dz};
  const int counts[3] = {grid.im, grid.jm, grid.km};
  for (int axis = 0; axis < 3; ++axis)
    for (int n = 1; n <= counts[axis]; ++n)
      if (!Positive((*widths[axis])[n])) {
        StopWithMessage(
            ctx, 903,
            {MessageStart("FE903") + "WIDTH OF CELL" + FormatI(n, 10) + " ALONG " + "XYZ"[axis] + " IS NOT POSITIVE"});
        return false;
      }
  return true;
}

bool CheckCell(SolverContext& ctx, int i, int j, int k) {
  const Grid& grid = ctx.grid;
  const MaterialTable& materials = ctx.materials;
  const int material = grid.MAT[grid.At(i, j, k)];
  const int part = grid.MPA[grid.At(i, j, k)];
  if (material < 0 || material > materials.count) {
    StopWithMessage(ctx, 901,
                    {MessageStart("FE901") + "MATERIAL NO.(" + FormatI(material, 5) + ") OF " + CellText(i, j, k) +
                     " IS NOT DEFINED"});
    return false;
  }
  if (part < 0 || part > ctx.parts.count) {
    StopWithMessage(
        ctx, 902,
        {MessageStart("FE902") + "PARTS NO.(" + FormatI(part, 5) + ") OF " + CellText(i, j, k) + " IS NOT DEFINED"});
    return false;
  }
  if (material == 0) return true;
  const bool file = materials.kinds[material] == kFileMaterial;
  const std::size_t at = 3 * static_cast<std::size_t>(grid.CellNumber(i, j, k) - 1);
  for (int axis = 0; axis < 3; ++axis) {
    const double kapa = file ? (ctx.KAPA_CELL.size() > at + axis ? ctx.KAPA_CELL[at + axis] : -1.0)
                             : materials.conductivity[material][axis];
    if (!Positive(kapa)) {
      StopWithMessage(ctx, 904,
                      {MessageStart("FE904") + "CONDUCTIVITY OF MAT(" + FormatI(material, 5) + ") IN " +
                       CellText(i, j, k) + " IS NOT POSITIVE"});
      return false;
    }
  }
  return true;
}

// A part's own material number names its material in the listings, also when none of
// its cells kept it (a later line of the same part, or another part over its box).
bool CheckPartMaterials(SolverContext& ctx) {
  const PartTable& parts = ctx.parts;
  for (int p = 1; p <= parts.count && p < static_cast<int>(parts.materials.size()); ++p) {
    const int material = parts.materials[p];
    if (material >= 0 && material <= ctx.materials.count) continue;
    StopWithMessage(ctx, 901,
                    {MessageStart("FE901") + "MATERIAL NO.(" + FormatI(material, 5) + ") OF PARTS NO.(" +
                     FormatI(p, 5) + ") IS NOT DEFINED"});
    return false;
  }
  return true;
}

}  // namespace

void CHECK_SOLVER_INPUT(SolverContext& ctx) {
  if (ctx.Stopped() || !CheckWidths(ctx) || !CheckPartMaterials(ctx)) return;
  const Grid& grid = ctx.grid;
  const MaterialTable& materials = ctx.materials;
  // Whether each material's own conductivities are sound, found once: the cells are
  // then checked line by line, and only a cell that fails is looked at again, in full,
  // to say why.
  std::vector<char> sound(static_cast<std::size_t>(std::max(materials.count, 0)) + 1, 1);
  for (int m = 1; m <= materials.count; ++m)
    if (materials.kinds[m] != kFileMaterial)
      for (int axis = 0; axis < 3; ++axis) sound[m] = sound[m] && Positive(materials.conductivity[m][axis]);
  auto cell_sound = [&](int material, int part, std::size_t row) {
    if (material < 0 || material > materials.count || part < 0 || part > ctx.parts.count) return false;
    if (material == 0) return true;
    if (materials.kinds[material] != kFileMaterial) return sound[material] != 0;
    const std::size_t at = 3 * row;
    return ctx.KAPA_CELL.size() > at + 2 && Positive(ctx.KAPA_CELL[at]) && Positive(ctx.KAPA_CELL[at + 1]) &&
           Positive(ctx.KAPA_CELL[at + 2]);
  };
  for (int k = 1; k <= grid.km; ++k)
    for (int j = 1; j <= grid.jm; ++j) {
      const std::int32_t* line_materials = &grid.MAT[grid.At(1, j, k)];
      const std::int32_t* line_parts = &grid.MPA[grid.At(1, j, k)];
      const std::size_t first_row = static_cast<std::size_t>(grid.CellNumber(1, j, k)) - 1;
      for (int i = 0; i < grid.im; ++i)
        if (!cell_sound(line_materials[i], line_parts[i], first_row + i) && !CheckCell(ctx, i + 1, j, k)) return;
    }
}
