// Before the solve: every row that receives heat must be joined, through the couplings
// of the matrix, to a row where heat can leave (a face condition towards the outside, a
// fixed temperature, a linear source). A group without such a tie has no steady state:
// its equations are singular, and a solve of them only drifts.
#include <string>
#include <vector>

#include "solver/context.h"
#include "solver/messages.h"
#include "solver/phases.h"

namespace {

// Rows reached from the tied rows through non-zero couplings. A byte per row and a queue
// sized once: at a million rows the bits and the queue's regrowth took longer than the walk.
std::vector<char> RowsReachedFromTies(const LinearSystem& matrix) {
  const int rows = matrix.Rows(), cells = matrix.Cells();
  std::vector<char> reached(rows, 0);
  std::vector<int> queue;
  queue.reserve(rows);
  for (int r = 0; r < rows; ++r)
    if (matrix.Tied(r)) {
      reached[r] = 1;
      queue.push_back(r);
    }
  const auto visit = [&](int row) {
    if (reached[row]) return;
    reached[row] = 1;
    queue.push_back(row);
  };
  for (std::size_t next = 0; next < queue.size(); ++next) {
    const int r = queue[next];
    if (r < cells) {
      for (int axis = 0; axis < 3; ++axis) {
        const int stride = matrix.Stride(axis);
        if (matrix.Upper(axis, r) != 0.0) visit(r + stride);
        if (r - stride >= 0 && matrix.Upper(axis, r - stride) != 0.0) visit(r - stride);
      }
    }
    for (const auto* e = matrix.NodeBegin(r); e != matrix.NodeEnd(r); ++e)
      if (e->value != 0.0) visit(e->col);
  }
  return reached;
}

std::string PartText(const SolverContext& ctx, int part) {
  const std::string name = part >= 0 && part < static_cast<int>(ctx.parts.names.size())
                               ? std::string(TrimRight(ctx.parts.names[part]))
                               : std::string();
  return "PARTS(" + name + ")";
}

// Where a row lies: a cell with its part, or a thermal-circuit node with its model's part.
std::string RowText(const SolverContext& ctx, int row) {
  const Grid& grid = ctx.grid;
  if (row < grid.CellCount()) {
    int i = 0, j = 0, k = 0;
    grid.CellIjk(row + 1, i, j, k);
    return "CELL(" + FormatI(i, 5) + "," + FormatI(j, 5) + "," + FormatI(k, 5) + ") OF " +
           PartText(ctx, grid.MPA[grid.At(i, j, k)]);
  }
  for (const CircuitModel& model : ctx.circuits.models)
    for (const CircuitNode& node : model.nodes)
      if (node.row == row + 1)
        return "NODE(" + std::string(TrimRight(node.name)) + ") OF THE THERMAL CIRCUIT OF " + PartText(ctx, model.part);
  return "ROW(" + FormatI(row + 1, 10) + ")";
}

}  // namespace

void CHECK_HEAT_PATHS(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  WriteTrace(ctx, "CHECK_HEAT_PATHS");
  const LinearSystem& matrix = ctx.matrix;
  const std::vector<char> reached = RowsReachedFromTies(matrix);
  for (int r = 0; r < matrix.Rows(); ++r) {
    if (reached[r] || matrix.RHS[r] == 0.0) continue;
    StopWithMessage(ctx, 908,
                    {MessageStart("FE908") + "HEAT GIVEN TO " + RowText(ctx, r) + " HAS NO PATH TO A BOUNDARY,",
                     "        A FIXED TEMPERATURE OR A HEAT TRANSFER CONDITION"});
    return;
  }
}
