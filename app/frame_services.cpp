#include "app/frame_services.h"

#include <wx/utils.h>

#include "run/mesh_grid.h"
#include "run/run_driver.h"

void FrameServices::BuildMeshGrid(Document& doc) { ::BuildMeshGrid(doc); }

void FrameServices::RunAnalysis(Document& doc) {
  // The window does not answer while the solver runs.
  wxBusyCursor busy;
  ::RunAnalysis(doc);
}
