#include "gui/app/frame_services.h"

#include <wx/utils.h>

#include "gui/view/gl_view.h"
#include "gui/view/view_editing.h"
#include "gui/view/view_input.h"
#include "shell/app_state.h"

RunOptions FrameServices::Options() const { return app_ ? CalculationOptions(*app_) : RunOptions(); }

void FrameServices::StoreViewSettings(Document&) {
  if (canvas_) ::StoreWindowSettings(*canvas_);
}

void FrameServices::TakeViewSettings(Document&) {
  if (canvas_) ::TakeWindowSettings(*canvas_);
}

bool FrameServices::MouseButtonHeld() const {
  return canvas_ && (canvas_->LButtonIsDown || canvas_->MButtonIsDown || canvas_->RButtonIsDown);
}

bool FrameServices::TouchActive() const { return canvas_ && canvas_->TouchActive != 0; }

bool FrameServices::DragUnderWay() const {
  return canvas_ && canvas_->Editing && canvas_->Editing->editor().DragUnderWay();
}

void FrameServices::BeginBusy() { wxBeginBusyCursor(); }

void FrameServices::EndBusy() { wxEndBusyCursor(); }
