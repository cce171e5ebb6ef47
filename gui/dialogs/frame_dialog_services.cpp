/*
 * Carries out the dialogs' requests on the main frame: each override forwards to the frame, its
 * board view or one of its panes. A view, pane or dialog set that is absent makes the request do
 * nothing or fall back on DialogServices. The two windows reached through hooks are looked up at
 * each call, so a hook may be installed after this object is made.
 */
#include "gui/dialogs/frame_dialog_services.h"

#include "gui/app/main_frame.h"
#include "gui/dialogs/edit_dialogs.h"
#include "gui/view/gl_view.h"
#include "gui/widgets/message_boxes.h"
#include "forms/ui_message.h"

FrameDialogHooks& GetFrameDialogHooks() {
  // Built on the first call and shared by reference, so owners can install hooks without depending
  // on the order in which static objects are initialised.
  static FrameDialogHooks hooks;
  return hooks;
}

FrameDialogServices::FrameDialogServices(CMainFrame& frame) : DialogServices(frame.doc), frame_(frame) {}

void FrameDialogServices::ShowMessage(const UiMessage& message) { ShowMessageBox(message.Text()); }

// The leading :: picks the free function; without it the member would call itself.
void FrameDialogServices::ShowMessages(const Messages& messages) { ::ShowMessages(messages); }

void FrameDialogServices::SetProjection() {
  if (CWndGL* view = frame_.boardView()) view->SetProjection();
}

void FrameDialogServices::SetStandardView(int side) {
  if (CWndGL* view = frame_.boardView()) view->SetStandardView(side, 1);
}

void FrameDialogServices::LayoutPanes() { frame_.LayoutPanes(); }

void FrameDialogServices::SetMessagePaneShown(bool shown) { frame_.ViewHeightRatio = ViewHeightRatioFor(shown); }

void FrameDialogServices::RepaintControlStrip() {
  if (wxWindow* strip = frame_.pane(CMainFrame::kControlStripId)) strip->Refresh();
}

void FrameDialogServices::HideEditDialogs() {
  if (CEditDialogs* dialogs = frame_.editDialogs()) dialogs->HideAll();
}

int FrameDialogServices::MouseMode() const {
  const CWndGL* view = frame_.boardView();
  return view ? view->OpeMode : DialogServices::MouseMode();
}

void FrameDialogServices::SetMouseMode(int mode) {
  if (CWndGL* view = frame_.boardView()) view->OpeMode = mode;
  // The base class is told with or without a view, as MouseMode asks the base when there is none.
  DialogServices::SetMouseMode(mode);
}

bool FrameDialogServices::HasIdfImport() const { return static_cast<bool>(GetFrameDialogHooks().importIdfBoard); }

void FrameDialogServices::ImportIdfBoard() {
  // Calling an empty std::function throws, so the hook is tested first and the base class takes
  // over when it is unset.
  if (HasIdfImport()) GetFrameDialogHooks().importIdfBoard(frame_);
  else DialogServices::ImportIdfBoard();
}

bool FrameDialogServices::HasWiringDataDialog() const {
  return static_cast<bool>(GetFrameDialogHooks().showWiringDataDialog);
}

void FrameDialogServices::ShowWiringDataDialog() {
  if (HasWiringDataDialog()) GetFrameDialogHooks().showWiringDataDialog(frame_);
}
