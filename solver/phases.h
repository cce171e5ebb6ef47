#pragma once
// The routines of one solver run, in the order the entry calls them. Every routine
// returns at once when the solver has stopped, except where noted.
struct SolverContext;

// Entry phases.
void BRENIC_PCB_OPENFL(SolverContext& ctx);  // no guard: the first phase
void BRENIC_PCB_VERSION(SolverContext& ctx);
void BRENIC_PCB_FILE_INPUT(SolverContext& ctx);
void BRENIC_PCB_PREPROCESS(SolverContext& ctx);
void BRENIC_PCB_PROCESS(SolverContext& ctx);
void BRENIC_PCB_RESULT(SolverContext& ctx);
void HPT_FILE_WRT(SolverContext& ctx);
void PCB_FILE_WRT(SolverContext& ctx);
void BRENIC_PCB_DEALOC(SolverContext& ctx);
void WRITE_FINISH_MESSAGE(SolverContext& ctx);
// Releases the run's data in the order of the DEALOC phase; after a stop also the
// matrix and the solver's work arrays. No guard.
void ReleaseRunData(SolverContext& ctx, bool after_stop);

// S-file head and grid.
void ReadSFileHead(SolverContext& ctx);
void GLOBAL_VARIABLES_ALOC(SolverContext& ctx);
void GLOBAL_VARIABLES_DEALOC(SolverContext& ctx);  // no guard
void PARTS_VOLUME(SolverContext& ctx);
void PRINT_NUMBER_OF_ROWS(SolverContext& ctx);

// Commands.
void READ_COMMAND_FILE(SolverContext& ctx);
void SET_INPUT_DEFAULTS(SolverContext& ctx);
void READ_PARTS_COMMAND(SolverContext& ctx);
void READ_CXYZ_COMMAND(SolverContext& ctx);
void READ_PROPERTY_COMMAND(SolverContext& ctx);
void READ_REGION_COMMAND(SolverContext& ctx);
void READ_AENT_REGION_COMMAND(SolverContext& ctx);
void READ_VENT_REGION_COMMAND(SolverContext& ctx);
void READ_SOURCE_REGION_COMMAND(SolverContext& ctx);
void READ_TCMDL_COMMAND(SolverContext& ctx);
void READ_HEATPATH_COMMAND(SolverContext& ctx);
void READ_SOLV_COMMAND(SolverContext& ctx);
void READ_KESTRON_COMMAND(SolverContext& ctx);

// Preprocess.
void BUILD_DEFAULT_REGION_FACES(SolverContext& ctx);
void CHECK_TCMDL(SolverContext& ctx);
void CHECK_TCMDL_CONNECTION(SolverContext& ctx);
void NUMBER_TCMDL_NODES(SolverContext& ctx);
void TCMDL_PARTS_VOLUME(SolverContext& ctx);
void RGVENT_VOL(SolverContext& ctx);
void READ_PRP_FILE(SolverContext& ctx);

// Process: checks, matrix, conditions, solve.
void CHECK_SOLVER_INPUT(SolverContext& ctx);
void MATRIX_ALOC(SolverContext& ctx);
void VARIABLES_ALOC(SolverContext& ctx);
void BASIC_MATRIX(SolverContext& ctx);
void BASIC_MATRIX_ELEMS(SolverContext& ctx);
void TCMDL_MATRIX(SolverContext& ctx);
void ADD_CONDITIONS(SolverContext& ctx);
void RGAENT(SolverContext& ctx);
void SOURCE(SolverContext& ctx);
void RGVENT(SolverContext& ctx);
void RGAENT_TCMDL(SolverContext& ctx);
void TCMDL_NODE_SOURCES(SolverContext& ctx);
void CHECK_HEAT_PATHS(SolverContext& ctx);  // FE908 for heat with no way out
void MATRIX_SOLVING(SolverContext& ctx);

// The first thermal-circuit node (models, then nodes, in input order) tied to a region;
// all zero when there is none. row is the node's row from 1.
struct TcmdlNodeRef {
  int model = 0, part = 0, node = 0, row = 0;
};
TcmdlNodeRef FIND_TCMDL_NODE(const SolverContext& ctx, int region);

// Results.
void TCMDL_RESULT_LIST(SolverContext& ctx);
void TEMP_MIN_MAX_AVERAGE(SolverContext& ctx);
void HBAL_BTW_PARTS_EXEC(SolverContext& ctx);
void HBAL_PARTS_EXEC(SolverContext& ctx);

// Releases (no guard).
void CONDITION_GROUPS_DEALOC(SolverContext& ctx);
void REGION_DEALOC(SolverContext& ctx);
void AENT1_DEALOC(SolverContext& ctx);
void VENT1_DEALOC(SolverContext& ctx);
void PROPERTY_DEALOC(SolverContext& ctx);
void SOURCE_DEALOC(SolverContext& ctx);
void TCMDL_DEALOC(SolverContext& ctx);
void HBAL_BTW_PARTS2_DEALOC(SolverContext& ctx);
void HBAL_PARTS_DEALOC(SolverContext& ctx);
void MATRIX_DEALOC(SolverContext& ctx);
void MATRIX_MICCG_UNS_WORK_DEALOC(SolverContext& ctx);
