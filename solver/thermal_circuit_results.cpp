// The list-file section of the thermal-circuit models after the solve: node temperatures
// and the heat each node exchanges with the cells at the faces of its region.
#include "solver/context.h"
#include "solver/faces.h"
#include "solver/listing.h"
#include "solver/messages.h"
#include "solver/phases.h"
#include "solver/regions.h"

namespace {

struct NodeHeat {
  double in = 0.0, out = 0.0;  // QIN, QOUT (W), never negative
};

// Every face of the node's region counts, with its first side's cell when that side has
// material, so faces with material on both sides show heat the system does not pass to
// the node.
NodeHeat TCMDL_NODE_RESULTS(SolverContext& ctx, const CircuitNode& node) {
  NodeHeat heat;
  if (node.region == 0 || node.group == 0) return heat;
  const AentGroup& group = ctx.aent.groups[node.group - 1];
  const double node_temperature = ctx.VAR[node.row - 1];
  for (const RegionEntry& entry : RegionAt(ctx, node.region).entries) {
    const FaceGeometry face = FACE_NEIGHBOUR_GEOMETRY(ctx, entry);
    if (face.flag != 0) continue;
    const double g = FACE_CONDITION_COEFFICIENT(ctx, group, face);
    const FaceSide& cell = face.first.material >= 1 ? face.first : face.second;
    const double q = g * (ctx.VAR[cell.row] - node_temperature);
    if (q > 0.0) heat.in += q;
    else heat.out -= q;
  }
  return heat;
}

std::string ModelTitle(const SolverContext& ctx, const CircuitModel& model) {
  return "    MODEL NAME [" + ListedName(RegionAt(ctx, model.region).name) + "]";
}

}  // namespace

void TCMDL_RESULT_LIST(SolverContext& ctx) {
  if (ctx.Stopped() || ctx.circuits.models.empty()) return;
  const std::string indent(12, ' ');
  ctx.list.Line(" ");
  ctx.list.Line("  THERMAL CIRCUIT MODEL");
  ctx.list.Line("    (( NODE TEMPERATURE ))");
  for (const CircuitModel& model : ctx.circuits.models) {
    ctx.list.Line(ModelTitle(ctx, model));
    ctx.list.Line(indent + "NODE_NAME    |     TEMP");
    for (const CircuitNode& node : model.nodes)
      ctx.list.Line(indent + node.name + " |" + FormatF(ctx.VAR[node.row - 1], 10, 2));
  }
  ctx.list.Line("    (( HEAT TRANSFER ))");
  for (const CircuitModel& model : ctx.circuits.models) {
    ctx.list.Line(ModelTitle(ctx, model));
    ctx.list.Line(indent + "NODE_NAME    |      QIN        QOUT     | CORRESPONDING REGION");
    NodeHeat total;
    for (const CircuitNode& node : model.nodes) {
      if (node.region == 0) continue;
      const NodeHeat heat = TCMDL_NODE_RESULTS(ctx, node);
      if (ctx.Stopped()) return;
      ctx.list.Line(indent + node.name + " |" + FormatE(heat.in, 12, 4) + FormatE(heat.out, 12, 4) + "  | " +
                    ListedName(RegionAt(ctx, node.region).name));
      total.in += heat.in;
      total.out += heat.out;
    }
    ctx.list.Line(indent + "(TOTAL)      |" + FormatE(total.in, 12, 4) + FormatE(total.out, 12, 4) + "  |");
  }
}
