// The conduction matrix: storage, the seven-point assembly and its release.
#include "solver/context.h"
#include "solver/faces.h"
#include "solver/messages.h"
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

void BASIC_MATRIX_ELEMS(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  WriteTrace(ctx, "BASIC_MATRIX_ELEMS");
  const Grid& grid = ctx.grid;
  LinearSystem& matrix = ctx.matrix;
  // Each face between two cells with material is visited once, from its lower cell; the
  // conductance is symmetric and goes into both diagonals.
  const int strides[3] = {matrix.Stride(0), matrix.Stride(1), matrix.Stride(2)};
  for (int k = 1; k <= grid.km; ++k)
    for (int j = 1; j <= grid.jm; ++j)
      for (int i = 1; i <= grid.im; ++i) {
        const int row = grid.CellNumber(i, j, k) - 1;
        if (grid.MAT[grid.At(i, j, k)] == 0) {
          matrix.DIAG[row] = 1.0;
          continue;
        }
        const int next[3][3] = {{i + 1, j, k}, {i, j + 1, k}, {i, j, k + 1}};
        for (int axis = 1; axis <= 3; ++axis) {
          const int* n = next[axis - 1];
          if (grid.MAT[grid.At(n[0], n[1], n[2])] == 0) continue;
          const FaceGeometry face = FACE_NEIGHBOUR_GEOMETRY(ctx, {n[0], n[1], n[2], axis});
          const double g = face.area / (face.first.half_resistance + face.second.half_resistance);
          matrix.DIAG[row] += g;
          matrix.DIAG[row + strides[axis - 1]] += g;
          matrix.Upper(axis - 1, row) = -g;
        }
      }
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
