/*
 * Answers the document's and its followers' questions from the attached board view, editor and
 * application state; whichever is not attached counts as idle, is skipped or gives default
 * options.
 */
#include "gui/app/frame_services.h"

#include <wx/utils.h>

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
  // Either source is enough, so a missing canvas does not hide a drag.
  return (canvas_ && canvas_->MouseButtonHeld()) || (editing_ && editing_->editor().DragUnderWay());
}

bool FrameServices::TouchUnderWay() const { return canvas_ && canvas_->TouchActive(); }

void FrameServices::BeginBusy() { wxBeginBusyCursor(); }

void FrameServices::EndBusy() { wxEndBusyCursor(); }
