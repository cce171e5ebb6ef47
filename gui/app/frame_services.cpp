#include "gui/app/frame_services.h"

#include <wx/utils.h>

#include "gui/app/calculation_progress.h"
#include "gui/view/gl_view.h"
#include "gui/view/view_editing.h"
#include "gui/view/view_input.h"
#include "shell/app_state.h"

RunOptions FrameServices::Options() const { return app_ ? CalculationOptions(*app_) : RunOptions(); }

void FrameServices::StoreViewSettings(Document&) {
  if (canvas_) canvas_->StoreWindowSettings();
}

void FrameServices::TakeViewSettings(Document&) {
  if (canvas_) canvas_->TakeWindowSettings();
}

bool FrameServices::EditUnderWay() const {
  return (canvas_ && canvas_->MouseButtonHeld()) || (editing_ && editing_->editor().DragUnderWay());
}

bool FrameServices::TouchUnderWay() const { return canvas_ && canvas_->TouchActive(); }

FrameServices::FrameServices() = default;

FrameServices::~FrameServices() = default;

void FrameServices::BeginBusy() {
  wxBeginBusyCursor();
  if (frame_) calculation_ = std::make_unique<CalculationProgress>(*frame_, doc_ ? doc_->Settings.Title : "");
}

void FrameServices::EndBusy() {
  calculation_.reset();
  wxEndBusyCursor();
  // The board view drew nothing while the calculation ran.
  if (canvas_) canvas_->Refresh(false);
}

const ImportProgress& FrameServices::BusyProgress() {
  return calculation_ ? calculation_->progress() : NoImportProgress();
}
