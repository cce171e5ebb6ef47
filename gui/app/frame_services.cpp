#include "gui/app/frame_services.h"

#include <wx/utils.h>

#include "gui/view/gl_view.h"
#include "gui/widgets/message_boxes.h"
#include "run/mesh_grid.h"
#include "run/run_driver.h"
#include "shell/app_state.h"

void FrameServices::BuildMeshGrid(Document& doc) {
  Messages said;
  ::BuildMeshGrid(doc, said);
  ShowMessages(said);
}

RunOptions FrameServices::Options() const { return app_ ? CalculationOptions(*app_) : RunOptions(); }

void FrameServices::RunAnalysis(Document& doc) {
  // The window does not answer while the solver runs.
  RunOutcome outcome;
  {
    wxBusyCursor busy;
    outcome = ::RunAnalysis(doc, Options());
  }
  ShowMessages(outcome.Said);
}

void FrameServices::StoreViewSettings(Document&) {
  if (canvas_) canvas_->StoreWindowSettings();
}

void FrameServices::TakeViewSettings(Document&) {
  if (canvas_) canvas_->TakeWindowSettings();
}

bool FrameServices::MouseButtonHeld() const { return canvas_ && canvas_->MouseButtonHeld(); }

bool FrameServices::TouchActive() const { return canvas_ && canvas_->TouchActive(); }
