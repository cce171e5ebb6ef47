/*
 * Carries out the dialogs' requests on the main frame, so that dialog code needs only the
 * DialogServices interface. Most calls pass straight to the frame or one of its windows, and those
 * that need a window do nothing while it is absent.
 */
#include "gui/app/frame_dialog_services.h"

#include "gui/app/main_frame.h"
#include "gui/dialogs/edit_dialogs.h"
#include "gui/dialogs/import_progress_window.h"
#include "gui/view/gl_view.h"
#include "gui/widgets/message_boxes.h"
#include "forms/ui_message.h"

FrameDialogServices::FrameDialogServices(CMainFrame& frame) : DialogServices(frame.doc), frame_(frame) {}

void FrameDialogServices::ShowMessage(const UiMessage& message) { ShowMessageBox(message.Text()); }

// The leading :: picks the free function; without it the member would call itself without end.
// AskYesNo needs it for the same reason.
void FrameDialogServices::ShowMessages(const Messages& messages) { ::ShowMessages(messages); }

bool FrameDialogServices::AskYesNo(const UiMessage& question) { return ::AskYesNo(question.Text()); }

bool FrameDialogServices::WatchRead(const std::string& fileName,
                                    const std::function<void(const ImportProgress&)>& read) {
  return RunWatchedRead(frame_, fileName, "$ARTWORKREADTITLE", read);
}

void FrameDialogServices::SetProjection() {
  if (CWndGL* view = frame_.boardView()) view->SetProjection();
}

void FrameDialogServices::SetStandardView(int side) {
  if (CWndGL* view = frame_.boardView()) view->SetStandardView(side, 1);
}

void FrameDialogServices::LayoutPanes() { frame_.LayoutPanes(); }

// Sets only the height ratio; the panes are not laid out in this call.
void FrameDialogServices::SetMessagePaneShown(bool shown) { frame_.ViewHeightRatio = ViewHeightRatioFor(shown); }

void FrameDialogServices::RepaintControlStrip() {
  if (wxWindow* strip = frame_.pane(CMainFrame::kControlStripId)) strip->Refresh();
}

void FrameDialogServices::HideEditDialogs() {
  if (EditDialogSet* dialogs = frame_.editDialogs()) dialogs->HideAll();
}

int FrameDialogServices::MouseMode() const { return frame_.editState().OpeMode; }

void FrameDialogServices::SetMouseMode(int mode) {
  // MouseMode reads this field, so it already gives the new mode while the base class call runs.
  frame_.editState().OpeMode = mode;
  DialogServices::SetMouseMode(mode);
}
