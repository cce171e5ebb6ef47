#include "gui/dialogs/idf_import_ui.h"

#include <wx/filedlg.h>

#include "edit/board_view_control.h"
#include "gui/dialogs/idf_options_dialog.h"
#include "gui/dialogs/import_progress_window.h"
#include "gui/widgets/import_folder.h"
#include "gui/widgets/message_boxes.h"
#include "gui/widgets/window_services.h"
#include "model/host.h"
#include "shell/dropped_files.h"

namespace {

// The view looks at the whole IDF outline from above; the options dialog sits at
// the main window's left edge, 200 pixels below its top.
void ShowOptions(WindowServices& frame, CDialogEx_IDF& dialog) {
  const IdfData& idf = frame.idfRoad().data();
  BoardViewControl& view = frame.boardViewControl();
  // Cancel brings back the view of the board as it was before this import.
  if (!dialog.IsShown())
    dialog.afterCancel = [&view, pose = view.Camera()] {
      view.SetCamera(pose);
      view.SetProjection();
    };
  view.SetCamera(StandardTopPose(idf.IDFsizeEX - idf.IDFsizeSX, idf.IDFsizeEY - idf.IDFsizeSY));
  // The extents follow the outline's shape, not the board's.
  view.SetProjection();
  view.Redraw();
  const wxRect window = frame.mainWindow().GetScreenRect();
  dialog.Move(window.GetLeft(), window.GetTop() + 200);
  dialog.FillOptions();
  dialog.Show();
  dialog.Raise();
}

IdfImportStart Opened(WindowServices& frame, CDialogEx_IDF& dialog, const IdfImportStart& start) {
  ShowMessages(start.messages);
  if (start.read) ShowOptions(frame, dialog);
  return start;
}

}  // namespace

void AskForIdfBoard(WindowServices& frame, CDialogEx_IDF& options) {
  const std::string title = TranslateText("$IDFBOARDFILE");
  wxFileDialog ask(&frame.mainWindow(), wxString::FromUTF8(title), LastImportFolder(), wxEmptyString,
                   wxString::FromUTF8(TranslateText("$IDFFILTER")), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (ask.ShowModal() != wxID_OK) return;
  OpenIdfImport(frame, options, ask.GetPath().utf8_string());
}

IdfImportStart OpenIdfImport(WindowServices& frame, CDialogEx_IDF& options, const std::string& boardPath) {
  RememberImportedFile(boardPath);
  IdfImportStart start;
  {
    const ImportProgressWindow progress(frame.mainWindow(), boardPath);
    start = frame.idfRoad().Open(boardPath, progress.progress());
  }
  return Opened(frame, options, start);
}

IdfImportStart OpenIdfDrop(WindowServices& frame, CDialogEx_IDF& options, const std::vector<IdfDropStep>& files) {
  IdfImportStart start;
  {
    const ImportProgressWindow progress(frame.mainWindow(), files.empty() ? std::string() : files.front().path);
    start = frame.idfRoad().OpenDrop(files, progress.progress());
  }
  return Opened(frame, options, start);
}
