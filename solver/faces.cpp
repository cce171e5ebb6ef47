/*
 * Finds the two cells at a face, then derives from them either the coefficient for the equations
 * or, once VAR holds the solution, the heat flux. FACE_NEIGHBOUR_GEOMETRY does the lookup and
 * computes the half resistances once; the coefficient and flux routines only combine these by the
 * type of the group. A flag other than 0 makes both give nothing. Rows count from 0 here, so a
 * negative node_row means that no node supplies the temperature and TCOR is used.
 */
#include "solver/faces.h"

#include <cstdlib>

#include "solver/messages.h"

namespace {

// Location tags of the impossible condition types, per routine and type.
std::string_view UnknownTypeTag(bool flux, int ltype) {
  // The tags are string literals, so the returned view stays valid for the whole run.
  switch (ltype) {
    case 3: return flux ? "FLUX-AENT-LTYP-0003" : "COEF-AENT-LTYP-0003";
    case 4: return flux ? "FLUX-AENT-LTYP-0004" : "COEF-AENT-LTYP-0004";
    case 6: return flux ? "FLUX-AENT-LTYP-0006" : "COEF-AENT-LTYP-0006";
    case 7: return flux ? "FLUX-AENT-LTYP-0007" : "COEF-AENT-LTYP-0007";
    default: return flux ? "FLUX-AENT-LTYP-XXXX" : "COEF-AENT-LTYP-XXXX";
  }
}

double Width(const Grid& grid, int axis, int i, int j, int k) {
  return axis == 1 ? grid.dx[i] : axis == 2 ? grid.dy[j] : grid.dz[k];
}

inline void FillSide(const SolverContext& ctx, int axis, FaceSide& side) {
  const Grid& grid = ctx.grid;
  side.material = grid.MAT[grid.At(side.i, side.j, side.k)];
  const bool inside =
      side.i >= 1 && side.i <= grid.im && side.j >= 1 && side.j <= grid.jm && side.k >= 1 && side.k <= grid.km;
  // A frame cell has no row and must leave before the width lookup, since the width arrays end at
  // im, jm and km.
  side.row = inside ? grid.CellNumber(side.i, side.j, side.k) - 1 : -1;
  if (side.material < 1 || !inside) return;
  side.width = Width(grid, axis, side.i, side.j, side.k);
  side.half_resistance = 0.5 * side.width / RowConductivity(ctx, side.material, side.row, axis - 1);
}

// Fluids take the material numbers 1 to fluid_count and solids those above, so a side without
// material (0) is not solid either.
bool IsSolid(const SolverContext& ctx, const FaceSide& side) { return side.material > ctx.materials.fluid_count; }

}  // namespace

FaceGeometry FACE_NEIGHBOUR_GEOMETRY(const SolverContext& ctx, const RegionEntry& entry) {
  FaceGeometry face;
  const int d = entry[3];
  if (d == 0 || d < -3 || d > 3) return face;
  face.axis = std::abs(d);
  // The sides are filled where they belong: a face is looked up several times per cell
  // of a board surface, and copying them there cost more than finding them.
  FaceSide& upper = d > 0 ? face.first : face.second;
  FaceSide& lower = d > 0 ? face.second : face.first;
  // Both sides start at the entry's cell and the lower one then steps back along the axis. Entry
  // (4, 5, 6, -2) gives first = (4, 4, 6) with slot 4 and second = (4, 5, 6) with slot 3.
  upper.i = lower.i = entry[0];
  upper.j = lower.j = entry[1];
  upper.k = lower.k = entry[2];
  (face.axis == 1 ? lower.i : face.axis == 2 ? lower.j : lower.k) -= 1;
  upper.slot = 2 * face.axis - 1;  // the upper cell meets the face on its low side
  lower.slot = 2 * face.axis;
  FillSide(ctx, face.axis, upper);
  FillSide(ctx, face.axis, lower);
  if (upper.material < 1 && lower.material < 1) return face;
  const Grid& grid = ctx.grid;
  const int i = entry[0], j = entry[1], k = entry[2];
  face.area = face.axis == 1   ? grid.dy[j] * grid.dz[k]
              : face.axis == 2 ? grid.dx[i] * grid.dz[k]
                               : grid.dx[i] * grid.dy[j];
  face.flag = 0;
  return face;
}

double FACE_CONDITION_COEFFICIENT(SolverContext& ctx, const AentGroup& group, const FaceGeometry& face) {
  if (face.flag != 0) return 0.0;
  switch (group.ltype) {
    case kAdiabatic: return 0.0;
    case kConduction: return face.area / (face.first.half_resistance + face.second.half_resistance);
    case kTransfer2: {
      if (group.HTRC <= 0.0) return 0.0;
      // Only a solid side adds its half cell; the fluid side is taken at its cell value.
      const double r1 = IsSolid(ctx, face.first) ? face.first.half_resistance : 0.0;
      const double r2 = IsSolid(ctx, face.second) ? face.second.half_resistance : 0.0;
      // Resistances in series over the area: HTRC = 10 gives 0.1, a solid first side adds 0.1 and
      // a fluid second side nothing, so a face of 0.02 m2 yields 0.02 / 0.2 = 0.1 W/K.
      return face.area / (1.0 / group.HTRC + r1 + r2);
    }
    default: ErrorUnexpected(ctx, false, UnknownTypeTag(false, group.ltype)); return 0.0;
  }
}

void FACE_HEAT_FLUX(SolverContext& ctx, const AentGroup& group, int node_row, const RegionEntry& entry,
                    FaceFlux& flux) {
  FaceHeatFlux(ctx, group, node_row, FACE_NEIGHBOUR_GEOMETRY(ctx, entry), flux);
}

void FaceHeatFlux(SolverContext& ctx, const AentGroup& group, int node_row, const FaceGeometry& face, FaceFlux& flux) {
  // Reset before any return, so a flux object used for several faces does not carry the q of the
  // previous one.
  flux.q = 0.0;
  if (face.flag != 0) return;
  auto temperature = [&](const FaceSide& side) {
    // Relies on frame cells holding material 0: their row is -1 and must not index VAR.
    if (side.material >= 1) return ctx.VAR[side.row];
    return node_row >= 0 ? ctx.VAR[node_row] : group.TCOR;
  };
  const double t1 = temperature(face.first), t2 = temperature(face.second);
  double r1 = face.first.half_resistance, r2 = face.second.half_resistance;
  double resistance = 0.0;
  switch (group.ltype) {
    case kAdiabatic: return;
    case kConduction: resistance = r1 + r2; break;
    case kTransfer2:
      // Besides avoiding the division by HTRC, this case sets the face temperatures to the values
      // of the sides, whereas an adiabatic group leaves them as they were.
      if (group.HTRC <= 0.0) {
        flux.first_surface = t1;
        flux.second_surface = t2;
        return;
      }
      if (!IsSolid(ctx, face.first)) r1 = 0.0;
      if (!IsSolid(ctx, face.second)) r2 = 0.0;
      resistance = 1.0 / group.HTRC + r1 + r2;
      break;
    default: ErrorUnexpected(ctx, false, UnknownTypeTag(true, group.ltype)); return;
  }
  flux.q = (t1 - t2) / resistance;
  flux.first_surface = t1 - r1 * flux.q;
  flux.second_surface = t2 + r2 * flux.q;
}
