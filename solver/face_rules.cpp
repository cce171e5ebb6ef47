/*
 * Turns a region entry into the pair of cells that meet at its face, and that pair into a heat
 * flux density and two face temperatures. FaceNeighbourGeometry comes first and fills the
 * FaceSides that HalfResistances and FaceHeatFlux read. A face it refuses must not be passed on:
 * with two empty sides both resistances are 0 and the conduction rule would divide by 0. Rows
 * count from 1 here, so the 0 of FindTcmdlNodeRow means no node.
 */
#include "solver/face_rules.h"

#include <cstdlib>

bool FaceNeighbourGeometry(const SolverContext& ctx, const RegionEntry& entry, FaceSides& face) {
  const Grid& grid = ctx.grid;
  const int d = entry[3];
  const int axis = std::abs(d);
  if (axis < 1 || axis > 3) return false;
  const std::array<int, 3> upper{entry[0], entry[1], entry[2]};
  const std::array<int, 3> sizes{grid.im, grid.jm, grid.km};
  // Along the face's own axis the index may be one past the grid, since the upper cell may be a
  // frame cell: with im = 10, entry (11, j, k, 1) names the outer face between cell 10 and the
  // frame.
  for (int a = 0; a < 3; ++a) {
    const int last = sizes[a] + (a == axis - 1 ? 1 : 0);
    if (upper[a] < 1 || upper[a] > last) return false;
  }
  std::array<int, 3> lower = upper;
  lower[axis - 1] -= 1;
  face.axis = axis;
  face.cell1 = d > 0 ? upper : lower;
  face.cell2 = d > 0 ? lower : upper;
  face.slot1 = d > 0 ? 2 * axis - 1 : 2 * axis;
  face.slot2 = d > 0 ? 2 * axis : 2 * axis - 1;
  face.mat1 = grid.MAT[grid.At(face.cell1[0], face.cell1[1], face.cell1[2])];
  face.mat2 = grid.MAT[grid.At(face.cell2[0], face.cell2[1], face.cell2[2])];
  if (face.mat1 == 0 && face.mat2 == 0) return false;
  const std::vector<double>* widths[3] = {&grid.dx, &grid.dy, &grid.dz};
  const int i = upper[0], j = upper[1], k = upper[2];
  face.area = axis == 1 ? grid.dy[j] * grid.dz[k]
              : axis == 2 ? grid.dx[i] * grid.dz[k]
                          : grid.dx[i] * grid.dy[j];
  const std::vector<double>& along = *widths[axis - 1];
  // Widths are read only for a side with material, because the index im + 1 of a frame cell lies
  // past the end of dx.
  face.width1 = face.mat1 >= 1 ? along[face.cell1[axis - 1]] : 0.0;
  face.width2 = face.mat2 >= 1 ? along[face.cell2[axis - 1]] : 0.0;
  return true;
}

double CellConductivity(const SolverContext& ctx, int i, int j, int k, int axis) {
  const int material = ctx.grid.MAT[ctx.grid.At(i, j, k)];
  if (ctx.materials.kinds[material] == kFileMaterial && !ctx.KAPA_CELL.empty()) {
    // Three values per cell, with cell numbers and axes both from 1: cell 5 along axis 2 reads
    // element 3 x 4 + 2 - 1 = 13.
    return ctx.KAPA_CELL[3 * static_cast<std::size_t>(ctx.grid.CellNumber(i, j, k) - 1) + axis - 1];
  }
  return ctx.materials.conductivity[material][axis - 1];
}

std::array<double, 2> HalfResistances(const SolverContext& ctx, const FaceSides& face) {
  auto half = [&](const std::array<int, 3>& cell, int material, double width) {
    if (material < 1) return 0.0;
    return 0.5 * width / CellConductivity(ctx, cell[0], cell[1], cell[2], face.axis);
  };
  return {half(face.cell1, face.mat1, face.width1), half(face.cell2, face.mat2, face.width2)};
}

int FindTcmdlNodeRow(const ThermalCircuits& circuits, int region) {
  for (const CircuitModel& model : circuits.models)
    for (const CircuitNode& node : model.nodes)
      if (node.region == region) return node.row;
  return 0;
}

FaceFlux FaceHeatFlux(const SolverContext& ctx, const AentGroup& group, int node_row,
                      const FaceSides& face) {
  auto side_temperature = [&](const std::array<int, 3>& cell, int material) {
    if (material >= 1) return ctx.VAR[ctx.grid.CellNumber(cell[0], cell[1], cell[2]) - 1];
    return node_row >= 1 ? ctx.VAR[node_row - 1] : group.TCOR;
  };
  FaceFlux flux;
  const double t1 = side_temperature(face.cell1, face.mat1);
  const double t2 = side_temperature(face.cell2, face.mat2);
  std::array<double, 2> r = HalfResistances(ctx, face);
  if (group.ltype == kConduction) {
    flux.q = (t1 - t2) / (r[0] + r[1]);
  } else if (group.ltype == kTransfer2) {
    if (group.HTRC <= 0.0) return {0.0, t1, t2};
    // Only a solid side adds its half cell; a fluid side takes the face temperature.
    if (!ctx.materials.IsSolid(face.mat1)) r[0] = 0.0;
    if (!ctx.materials.IsSolid(face.mat2)) r[1] = 0.0;
    flux.q = (t1 - t2) / (1.0 / group.HTRC + r[0] + r[1]);
  } else {
    return flux;
  }
  // The drop over each half cell leads from the cell value to the face. Conduction with t1 = 80,
  // t2 = 20 and r = 0.1 and 0.2 gives q = 200, and both sides come to 60.
  flux.t1 = t1 - r[0] * flux.q;
  flux.t2 = t2 + r[1] * flux.q;
  return flux;
}
