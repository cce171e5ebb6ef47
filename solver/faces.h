#pragma once
// One cell face named by a region entry (i, j, k, D): the face between cell (i, j, k) and
// its lower neighbour along axis |D|. D > 0 makes (i, j, k) the first side, D < 0 the
// lower neighbour. The assembly of conditions, the heat balances and the result writers
// all see a face through these routines.
#include "solver/context.h"

struct FaceSide {
  int i = 0, j = 0, k = 0;
  int material = 0;            // MAT of the side's cell (0: no material, or the frame)
  int slot = 0;                // face slot of the side's row: 1 -i, 2 +i, 3 -j, 4 +j, 5 -k, 6 +k
  int row = -1;                // the side's cell row (from 0), -1 for a frame cell
  double width = 0;            // cell width along the axis; 0 for a side without material
  double half_resistance = 0;  // 0.5 x width / conductivity; 0 without material
};

struct FaceGeometry {
  int axis = 0;  // 1 x, 2 y, 3 z
  FaceSide first, second;
  double area = 0.0;
  int flag = -1;  // 0 valid; -1 both sides without material (or not a face entry)
};

// The geometry of one face entry. Entries whose D is not +-1..3 give flag -1.
FaceGeometry FACE_NEIGHBOUR_GEOMETRY(const SolverContext& ctx, const RegionEntry& entry);

// Conductivity of a cell of the grid proper, by its material and row (from 0), along
// axis 0..2. Inline: it is asked twice for every face of every walk.
inline double RowConductivity(const SolverContext& ctx, int material, int row, int axis) {
  if (ctx.materials.kinds[material] == kFileMaterial) return ctx.KAPA_CELL[3 * static_cast<std::size_t>(row) + axis];
  return ctx.materials.conductivity[material][axis];
}

// W/K across the face under AENT group g; 0 for an adiabatic group or a face without
// material on both sides. Stops with FE997 for a condition type that has no rule.
double FACE_CONDITION_COEFFICIENT(SolverContext& ctx, const AentGroup& group, const FaceGeometry& face);

struct FaceFlux {
  double q = 0.0;               // W/m2 from the first side to the second
  double first_surface = 0.0;   // face temperature on the first side (C)
  double second_surface = 0.0;  // and on the second side
};

// The heat flux through a face after the solve. A side without material takes the
// temperature of node_row (from 0) when it is 0 or more, else TCOR of the group. The two
// face temperatures are left as given in flux when nothing flows.
void FACE_HEAT_FLUX(SolverContext& ctx, const AentGroup& group, int node_row, const RegionEntry& entry, FaceFlux& flux);
// The same for a face whose geometry the caller has at hand.
void FaceHeatFlux(SolverContext& ctx, const AentGroup& group, int node_row, const FaceGeometry& face, FaceFlux& flux);
