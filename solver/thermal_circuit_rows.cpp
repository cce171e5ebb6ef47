// The rows of the thermal-circuit nodes in the linear system: links between nodes, the
// coupling of each node to the cells at the faces of its region, and the node heat.
#include "solver/condition_faces.h"
#include "solver/context.h"
#include "solver/messages.h"
#include "solver/phases.h"

namespace {
// Row of a node in the linear system, from 0.
int SystemRow(const CircuitNode& node) { return node.row - 1; }
}  // namespace

TcmdlNodeRef FIND_TCMDL_NODE(const SolverContext& ctx, int region) {
  const std::vector<CircuitModel>& models = ctx.circuits.models;
  for (std::size_t m = 0; m < models.size(); ++m)
    for (std::size_t n = 0; n < models[m].nodes.size(); ++n)
      if (models[m].nodes[n].region == region)
        return {static_cast<int>(m) + 1, models[m].part, static_cast<int>(n) + 1, models[m].nodes[n].row};
  return {};
}

void TCMDL_MATRIX(SolverContext& ctx) {
  if (ctx.Stopped() || ctx.circuits.models.empty()) return;
  LinearSystem& matrix = ctx.matrix;
  for (const CircuitModel& model : ctx.circuits.models)
    for (const CircuitLink& link : model.links) {
      const double g = 1.0 / link.RL12;
      const int p = SystemRow(model.nodes[link.node1 - 1]);
      const int q = SystemRow(model.nodes[link.node2 - 1]);
      matrix.DIAG[p] += g;
      matrix.DIAG[q] += g;
      // Parallel links between two nodes add up in one coupling.
      matrix.AddNodeCoefficient(p, q, -g);
      matrix.AddNodeCoefficient(q, p, -g);
    }
}

void RGAENT_TCMDL(SolverContext& ctx) {
  if (ctx.Stopped() || ctx.circuits.models.empty() || ctx.aent.groups.empty()) return;
  WriteTrace(ctx, "RGAENT_TCMDL");
  LinearSystem& matrix = ctx.matrix;
  ForEachConditionFace(ctx, [&](const AentGroup& group, int node_row, const RegionEntry&, const FaceGeometry& face) {
    // Only faces between the node's empty block and a cell with material are coupled.
    if (node_row < 0 || ctx.Stopped()) return;
    const bool first = face.first.material >= 1, second = face.second.material >= 1;
    if (first == second) return;
    const double g = FACE_CONDITION_COEFFICIENT(ctx, group, face);
    const int cell = first ? face.first.row : face.second.row;
    matrix.DIAG[cell] += g;
    matrix.AddNodeCoefficient(cell, node_row, -g);
    matrix.DIAG[node_row] += g;
    matrix.AddNodeCoefficient(node_row, cell, -g);
  });
}

void TCMDL_NODE_SOURCES(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  for (const CircuitModel& model : ctx.circuits.models)
    for (const CircuitNode& node : model.nodes) ctx.matrix.AddSourceHeat(SystemRow(node), node.QNOD);
}
