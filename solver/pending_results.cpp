// Routines of the PROP file, the thermal-circuit models, the result listings and the
// result files that are not built yet. Each leaves this file for its own when it is;
// until then a run without thermal-circuit models and without file-input materials
// behaves as if they had nothing to do.
#include "solver/context.h"
#include "solver/messages.h"
#include "solver/phases.h"

void READ_TCMDL_COMMAND(SolverContext&) {}
void CHECK_TCMDL(SolverContext&) {}
void CHECK_TCMDL_CONNECTION(SolverContext&) {}
void NUMBER_TCMDL_NODES(SolverContext&) {}
void TCMDL_PARTS_VOLUME(SolverContext&) {}
void READ_PRP_FILE(SolverContext&) {}
void TCMDL_MATRIX(SolverContext&) {}
TcmdlNodeRef FIND_TCMDL_NODE(const SolverContext&, int) { return {}; }
void RGAENT_TCMDL(SolverContext&) {}
void TCMDL_NODE_SOURCES(SolverContext&) {}
void TCMDL_RESULT_LIST(SolverContext&) {}
void TEMP_MIN_MAX_AVERAGE(SolverContext&) {}
void HBAL_BTW_PARTS_EXEC(SolverContext&) {}
void HBAL_PARTS_EXEC(SolverContext&) {}
void HPT_FILE_WRT(SolverContext&) {}
void PCB_FILE_WRT(SolverContext&) {}
void TCMDL_DEALOC(SolverContext&) {}
void HBAL_BTW_PARTS2_DEALOC(SolverContext&) {}
void HBAL_PARTS_DEALOC(SolverContext&) {}
