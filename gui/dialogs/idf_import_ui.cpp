#include "gui/dialogs/idf_import_ui.h"

#include <wx/filedlg.h>

#include "gui/app/button_bar.h"
#include "shell/button_bar_logic.h"
#include "shell/dropped_files.h"
#include "edit/view_camera.h"
#include "gui/app/main_frame.h"
#include "gui/dialogs/idf_options_dialog.h"
#include "gui/view/gl_view.h"
#include "gui/view/view_input.h"
#include "gui/widgets/message_boxes.h"

namespace {

// The view looks at the whole IDF outline from above; the options dialog sits at
// the main window's left edge, 200 pixels below its top.
void ShowOptions(CMainFrame& frame) {
  const IdfData& idf = frame.idf;
  CDialogEx_IDF& dialog = frame.idfDialog();
  if (CWndGL* view = frame.boardView()) {
    // Cancel brings back the view of the board as it was before this import.
    if (!dialog.IsShown()) {
      dialog.afterCancel = [view, pose = CameraOf(*view).pose] { ApplyCamera(*view, pose); };
    }
    ApplyCamera(*view, StandardTopPose(idf.IDFsizeEX - idf.IDFsizeSX, idf.IDFsizeEY - idf.IDFsizeSY));
    view->Redraw();
  }
  const wxRect window = frame.GetScreenRect();
  dialog.Move(window.GetLeft(), window.GetTop() + 200);
  dialog.FillOptions();
  dialog.Show();
  dialog.Raise();
}

IdfImportStart Opened(CMainFrame& frame, const IdfImportStart& start) {
  ShowMessages(start.messages);
  if (start.read) ShowOptions(frame);
  return start;
}

}  // namespace

void AskForIdfBoard(CMainFrame& frame) {
  wxFileDialog ask(&frame, wxEmptyString, wxEmptyString, wxEmptyString,
                   "IDF Files (*.brd;*.emn)|*.brd;*.emn;*.BRD;*.EMN|All Files (*.*)|*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (ask.ShowModal() != wxID_OK) {
    frame.doc.Settings.IDFstate = 0;
    return;
  }
  OpenIdfImport(frame, ask.GetPath().utf8_string());
}

IdfImportStart OpenIdfImport(CMainFrame& frame, const std::string& boardPath) {
  return Opened(frame, StartIdfImport(frame.doc, frame.idf, boardPath));
}

IdfImportStart OpenIdfDrop(CMainFrame& frame, const std::vector<IdfDropStep>& files) {
  return Opened(frame, StartIdfDrop(frame.doc, frame.idf, files));
}

void BuildLoadedIdfBoard(CMainFrame& frame) {
  if (frame.doc.Settings.IDFstate != 2 || !frame.buttonBar()) return;
  frame.buttonBar()->RunCommand(kCmdSizeAndConstitution);
}
