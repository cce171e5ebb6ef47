// The conduction matrix: storage, the seven-point assembly and its release.
#include "solver/context.h"
#include "solver/faces.h"
#include "solver/messages.h"
#include "solver/phase_shares.h"
#include "solver/phases.h"
#include "solver/solver_callbacks.h"

void MATRIX_ALOC(SolverContext& ctx) {
  WriteTrace(ctx, "MATRIX_ALOC");
  const Grid& grid = ctx.grid;
  ctx.matrix.Allocate(grid.im, grid.jm, grid.km, ctx.row_count - grid.CellCount());
}

void VARIABLES_ALOC(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  WriteTrace(ctx, "VARIABLES_ALOC");
  ctx.VAR.assign(ctx.row_count, 0.0);
}

namespace {

// 0.5 x width / conductivity: a cell's half along the axis, as for any face (see
// FACE_NEIGHBOUR_GEOMETRY).
double HalfCell(const SolverContext& ctx, int material, int row, double width, int axis) {
  return 0.5 * width / RowConductivity(ctx, material, row, axis);
}

// The couplings across the z faces below plane k (k > 1), added to the diagonals of
// plane k as the planes before it would add them: the first terms of those sums.
void AddCouplingsFromBelow(SolverContext& ctx, int k) {
  const Grid& grid = ctx.grid;
  LinearSystem& matrix = ctx.matrix;
  const int stride = matrix.Stride(2);
  for (int j = 1; j <= grid.jm; ++j) {
    const std::int32_t* below = &grid.MAT[grid.At(0, j, k - 1)];
    const std::int32_t* line = &grid.MAT[grid.At(0, j, k)];
    const int first_row = grid.CellNumber(1, j, k) - 1;
    for (int i = 1; i <= grid.im; ++i) {
      if (below[i] == 0 || line[i] == 0) continue;
      const int row = first_row + i - 1;
      const double g =
          grid.dx[i] * grid.dy[j] /
          (HalfCell(ctx, line[i], row, grid.dz[k], 2) + HalfCell(ctx, below[i], row - stride, grid.dz[k - 1], 2));
      matrix.DIAG[row] += g;
    }
  }
}

// The seven-point couplings of the cells of planes k0 <= k < k1. The diagonals of plane
// k1 take their couplings from below from the share that assembles that plane.
void AssemblePlanes(SolverContext& ctx, int k0, int k1) {
  const Grid& grid = ctx.grid;
  LinearSystem& matrix = ctx.matrix;
  // Each face between two cells with material is visited once, from its lower cell; the
  // conductance is symmetric and goes into both diagonals. A cell's half along x is also
  // the lower half of the face after it, so it is carried along the line.
  const int strides[3] = {matrix.Stride(0), matrix.Stride(1), matrix.Stride(2)};
  if (k0 > 1) AddCouplingsFromBelow(ctx, k0);
  for (int k = k0; k < k1; ++k) {
    const bool plane_above_here = k + 1 < k1;
    for (int j = 1; j <= grid.jm; ++j) {
      // Materials of the line, of the line after it along y and along z, by i.
      const std::int32_t* line = &grid.MAT[grid.At(0, j, k)];
      const std::int32_t* next_y = &grid.MAT[grid.At(0, j + 1, k)];
      const std::int32_t* next_z = &grid.MAT[grid.At(0, j, k + 1)];
      const int first_row = grid.CellNumber(1, j, k) - 1;
      double half_x = 0.0;  // the cell's half along x, when the cell before gave it
      bool half_x_known = false;
      for (int i = 1; i <= grid.im; ++i) {
        const int row = first_row + i - 1;
        const int material = line[i];
        if (material == 0) {
          matrix.DIAG[row] = 1.0;
          half_x_known = false;
          continue;
        }
        auto couple = [&](int axis, double area, double upper_half, double lower_half, bool upper_here) {
          const double g = area / (upper_half + lower_half);
          matrix.DIAG[row] += g;
          if (upper_here) matrix.DIAG[row + strides[axis]] += g;
          matrix.Upper(axis, row) = -g;
        };
        const double own_x = half_x_known ? half_x : HalfCell(ctx, material, row, grid.dx[i], 0);
        half_x_known = false;
        if (line[i + 1] != 0) {
          half_x = HalfCell(ctx, line[i + 1], row + 1, grid.dx[i + 1], 0);
          half_x_known = true;
          couple(0, grid.dy[j] * grid.dz[k], half_x, own_x, true);
        }
        if (next_y[i] != 0)
          couple(1, grid.dx[i] * grid.dz[k], HalfCell(ctx, next_y[i], row + strides[1], grid.dy[j + 1], 1),
                 HalfCell(ctx, material, row, grid.dy[j], 1), true);
        if (next_z[i] != 0)
          couple(2, grid.dx[i] * grid.dy[j], HalfCell(ctx, next_z[i], row + strides[2], grid.dz[k + 1], 2),
                 HalfCell(ctx, material, row, grid.dz[k], 2), plane_above_here);
      }
    }
  }
}

}  // namespace

void BASIC_MATRIX_ELEMS(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  WriteTrace(ctx, "BASIC_MATRIX_ELEMS");
  // The planes are shared among the solve's threads in slabs; each diagonal takes its
  // terms in the same order as from a single walk over the planes.
  const int planes = ctx.grid.km, shares = PhaseThreads(ctx);
  RunShares(shares, [&](int share, bool) {
    AssemblePlanes(ctx, 1 + static_cast<int>(ShareStart(planes, share, shares)),
                   1 + static_cast<int>(ShareStart(planes, share + 1, shares)));
  });
}

void BASIC_MATRIX(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  WriteTrace(ctx, "BASIC_MATRIX");
  BASIC_MATRIX_ELEMS(ctx);
  TCMDL_MATRIX(ctx);
}

void MATRIX_DEALOC(SolverContext& ctx) {
  ctx.callbacks->Log("*Start MATRIX_DEALOC");
  WriteTrace(ctx, "MATRIX_DEALOC");
  ctx.matrix.Release();
  ctx.callbacks->Log("*End MATRIX_DEALOC");
}
