/*
 * Takes a solver context through its phases as far as a test needs, then multiplies or solves the
 * assembled system directly. ReadSFile must come first, which AssembleSFile sees to itself.
 * Product and BandedSolve leave the system unchanged and read its off-diagonal entries through
 * ForEachCoupling. BandedSolve renumbers the rows to shorten the stored profile, factorises there
 * and returns the solution in the system's own row order.
 */
#include "tests/support/assembled_system.h"

#include <algorithm>

#include "solver/phases.h"
#include "solver/solver_callbacks.h"

void ReadSFile(SolverContext& ctx, const std::string& s_path, const std::string& list_path,
               const std::string& prop_path) {
  // The context holds a pointer to the callbacks, so they must outlive this call; one static
  // object serves every context read here.
  static SolverCallbacks defaults;
  ctx.callbacks = &defaults;
  ctx.s_path = s_path;
  ctx.list_path = list_path;
  ctx.prop_file.path = prop_path;
  ctx.prop_file.given = !prop_path.empty();
  BRENIC_PCB_OPENFL(ctx);
  BRENIC_PCB_VERSION(ctx);
  BRENIC_PCB_FILE_INPUT(ctx);
  BRENIC_PCB_PREPROCESS(ctx);
}

void AssembleSFile(SolverContext& ctx, const std::string& s_path, const std::string& list_path,
                   const std::string& prop_path) {
  ReadSFile(ctx, s_path, list_path, prop_path);
  CHECK_SOLVER_INPUT(ctx);
  // A run stopped by the checks leaves without allocating the matrix, so callers must test
  // ctx.Stopped() before using it.
  if (ctx.Stopped()) return;
  MATRIX_ALOC(ctx);
  VARIABLES_ALOC(ctx);
  BASIC_MATRIX(ctx);
  ADD_CONDITIONS(ctx);
  ctx.matrix.FinishNodeCouplings();
}

namespace {

// Calls visit(column, coefficient) for the off-diagonal couplings of a row.
template <typename Visit>
void ForEachCoupling(const LinearSystem& system, int row, Visit visit) {
  // A grid coupling is stored once, at its lower row; the upper row finds it at row - stride. The
  // forward test looks only at the value, so Upper must be zero at the last cell along an axis.
  if (row < system.Cells()) {
    for (int axis = 0; axis < 3; ++axis) {
      const int stride = system.Stride(axis);
      if (system.Upper(axis, row) != 0.0) visit(row + stride, system.Upper(axis, row));
      if (row >= stride && system.Upper(axis, row - stride) != 0.0)
        visit(row - stride, system.Upper(axis, row - stride));
    }
  }
  for (const auto* e = system.NodeBegin(row); e != system.NodeEnd(row); ++e) visit(e->col, e->value);
}

}  // namespace

std::vector<double> Product(const LinearSystem& system, const std::vector<double>& x) {
  std::vector<double> y(system.Rows());
  for (int r = 0; r < system.Rows(); ++r) {
    y[r] = system.DIAG[r] * x[r];
    ForEachCoupling(system, r, [&](int c, double value) { y[r] += value * x[c]; });
  }
  return y;
}

// The rows renumbered so that the couplings lie close to the diagonal: cells with z
// fastest, then along the shorter of x and y (a board is thin), then the nodes.
std::vector<int> NarrowBandOrder(const LinearSystem& system) {
  // With im = 2, jm = 3 and km = 4, neighbours in z, x and y end up 1, 4 and 8 numbers apart; in
  // the system they are 6, 1 and 2 apart.
  const int im = system.Stride(1), jm = system.Stride(2) / im, km = system.Cells() / system.Stride(2);
  std::vector<int> order(system.Rows());
  const bool xFirst = im <= jm;
  for (int k = 0; k < km; ++k)
    for (int j = 0; j < jm; ++j)
      for (int i = 0; i < im; ++i) {
        const int inner = xFirst ? i : j, outer = xFirst ? j : i, innerCount = xFirst ? im : jm;
        order[(k * jm + j) * im + i] = (outer * innerCount + inner) * km + k;
      }
  for (int r = system.Cells(); r < system.Rows(); ++r) order[r] = r;
  return order;
}

std::vector<double> BandedSolve(const LinearSystem& system) {
  const int n = system.Rows();
  const std::vector<int> order = system.Cells() > 0 ? NarrowBandOrder(system) : std::vector<int>(n, 0);
  // Row r (renumbered) holds the columns first[r] .. r of the lower triangle.
  std::vector<int> first(n);
  for (int r = 0; r < n; ++r) first[order[r]] = order[r];
  for (int r = 0; r < n; ++r)
    ForEachCoupling(system, r, [&](int c, double) { first[order[r]] = std::min(first[order[r]], order[c]); });
  std::vector<std::size_t> start(n + 1, 0);
  for (int r = 0; r < n; ++r) start[r + 1] = start[r] + (r - first[r] + 1);
  std::vector<double> l(start[n], 0.0);
  const auto at = [&](int r, int c) -> double& { return l[start[r] + (c - first[r])]; };
  std::vector<double> x(n);
  for (int r = 0; r < n; ++r) {
    const int row = order[r];
    at(row, row) = system.DIAG[r];
    x[row] = system.RHS[r];
    ForEachCoupling(system, r, [&](int c, double value) {
      if (order[c] < row) at(row, order[c]) += value;
    });
  }
  // l holds L below the diagonal and D on it.
  for (int r = 0; r < n; ++r) {
    // Columns must ascend, as each entry uses the finished ones to its left. Entries before
    // first[] are zero and have no storage, hence the max. For the rows (4, 2) and (2, 3), L
    // becomes 2 / 4 = 0.5 and the last D becomes 3 - 0.5 * 0.5 * 4 = 2.
    for (int c = first[r]; c <= r; ++c) {
      double sum = at(r, c);
      for (int k = std::max(first[r], first[c]); k < c; ++k) sum -= at(r, k) * at(c, k) * at(k, k);
      at(r, c) = c == r ? sum : sum / at(c, c);
    }
  }
  for (int r = 0; r < n; ++r)
    for (int c = first[r]; c < r; ++c) x[r] -= at(r, c) * x[c];
  for (int r = 0; r < n; ++r) x[r] /= at(r, r);
  // L is stored by rows, so the transposed solve runs from the last row and takes each finished
  // x[r] out of the earlier entries.
  for (int r = n - 1; r >= 0; --r)
    for (int c = first[r]; c < r; ++c) x[c] -= at(r, c) * x[r];
  std::vector<double> solution(n);
  for (int r = 0; r < n; ++r) solution[r] = x[order[r]];
  return solution;
}
