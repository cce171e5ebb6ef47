#pragma once
// The faces of the wall conditions after the solve: every face entry of every region of
// the conduction and transfer2 groups, in group, region and entry order, with the thermal-
// circuit node that stands for a side without material. The board result file and the
// heat balances walk the same faces.
#include "solver/context.h"
#include "solver/faces.h"
#include "solver/phases.h"
#include "solver/regions.h"

inline bool IsWallCondition(const AentGroup& group) { return group.ltype == kConduction || group.ltype == kTransfer2; }

// visit(group, node_row, entry, face) with node_row the row (from 0) of the region's node,
// -1 when it has none; faces without material on either side are passed over.
template <typename Visit>
void ForEachConditionFace(const SolverContext& ctx, Visit visit) {
  for (const AentGroup& group : ctx.aent.groups) {
    if (!IsWallCondition(group)) continue;
    for (int region : group.regions) {
      const int node_row = FIND_TCMDL_NODE(ctx, region).row - 1;
      for (const RegionEntry& entry : RegionAt(ctx, region).entries) {
        const FaceGeometry face = FACE_NEIGHBOUR_GEOMETRY(ctx, entry);
        if (face.flag == 0) visit(group, node_row, entry, face);
      }
    }
  }
}

// The heat flux of a visited face.
inline FaceFlux ConditionFaceFlux(SolverContext& ctx, const AentGroup& group, int node_row, const FaceGeometry& face) {
  FaceFlux flux;
  FaceHeatFlux(ctx, group, node_row, face, flux);
  return flux;
}
