// The conduction matrix, the conditions and the linear solve, not built yet.
#include "solver/context.h"
#include "solver/messages.h"
#include "solver/phases.h"

void BUILD_DEFAULT_REGION_FACES(SolverContext&) {}
void RGVENT_VOL(SolverContext&) {}
void MATRIX_ALOC(SolverContext&) {}
void VARIABLES_ALOC(SolverContext& ctx) {
  if (ctx.Stopped()) return;
  ctx.VAR.assign(ctx.row_count, 0.0);
}
void BASIC_MATRIX(SolverContext&) {}
void ADD_CONDITIONS(SolverContext&) {}
void MATRIX_SOLVING(SolverContext&) {}
void MATRIX_DEALOC(SolverContext&) {}
void MATRIX_MICCG_UNS_WORK_DEALOC(SolverContext&) {}
