/*
 * Calls Reset on six global state objects in turn; a newly added state object would carry over
 * between tests until it is reset here too.
 */
#include "tests/support/process_state.h"

#include "import/obj_gerber.h"
#include "library/component_xml.h"
#include "model/divide_tria.h"
#include "model/model_state.h"
#include "run/run_driver.h"
#include "solver/solver_state.h"

void ResetProcessState() {
  GetModelState().Reset();
  GetLoopBuilderSettings().Reset();
  GetArtworkImportState().Reset();
  GetLibraryExportState().Reset();
  GetRunState().Reset();
  GetSolverState().Reset();
}
