#include "gui/app/report_output.h"

#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/process.h>
#include <wx/utils.h>

#include <ctime>

#include "shell/calculation_trigger.h"
#include "shell/report_staging.h"
#include "gui/app/kalvo_app.h"
#include "gui/app/calculation_progress.h"
#include "gui/app/main_frame.h"
#include "gui/app/report_images.h"
#include "gui/dialogs/edit_dialogs.h"
#include "import/coverage_raster.h"
#include "model/host.h"
#include "gui/view/camera_flight.h"
#include "gui/view/gl_view.h"
#include "gui/widgets/message_boxes.h"

namespace {

std::tm LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

std::string NotOpenedMessage(const std::string& path, int language) {
  return FillPlaceholders(GetHost().TranslateText("$REPORTNOBROWSER", language), {path});
}

// Waits for the opener of a report and tells the user when it ended with a failure
// (no program for web pages, or one that could not show the file).
class ReportOpener : public wxProcess {
 public:
  ReportOpener(std::string path, int language) : path_(std::move(path)), language_(language) {}

  void OnTerminate(int, int status) override {
    if (status != 0) ShowMessageBox(NotOpenedMessage(path_, language_));
    delete this;
  }

 private:
  std::string path_;
  int language_;
};

// The view in the camera of `picture`, drawn off screen; `forFile`: for a file.
bool RenderPicture(CWndGL& view, const BatchPicture& picture, int width, int height, std::vector<unsigned char>& rgba,
                   bool forFile) {
  view.SetCamera(picture.pose);
  KeepPreviewReturnPose(view);
  ViewPicture kind;
  kind.mirrored = picture.mirrorX;
  kind.forFile = forFile;
  return view.RenderOffscreen(width, height, rgba, kind);
}

}  // namespace

bool RenderViewPicture(CWndGL& view, const BatchPicture& picture, int width, int height,
                       std::vector<unsigned char>& rgba) {
  return RenderPicture(view, picture, width, height, rgba, false);
}

bool RenderFilePicture(CWndGL& view, const BatchPicture& picture, int width, int height,
                       std::vector<unsigned char>& rgba) {
  return RenderPicture(view, picture, width, height, rgba, true);
}

bool CaptureGlViewToBmp(CWndGL& view, const BatchPicture& picture, const std::string& path, std::string* why) {
  const ViewCamera camera = view.viewCamera();
  const int width = camera.numCX, height = camera.numCY;
  std::vector<unsigned char> rgba;
  return RenderFilePicture(view, picture, width, height, rgba) && WriteBmp24(path, width, height, rgba, why);
}

OutputReportResult WriteReportOfView(CMainFrame& frame, CWndGL& view, const std::string& projectPath) {
  const AppState& state = theApp().state();
  // The constitution image has a fixed size whatever the display's scale.
  const LayerStackStyle style = LayerStackStyle::Make(1.0, state.Fonts, state.UILanguage);
  ReportPainters painters;
  painters.constitution = [&](const std::string& path, std::string* why) {
    return WriteConstitutionImage(path, frame.doc, style, why);
  };
  painters.view = [&](const std::string& path, const BatchPicture& picture, std::string* why) {
    return CaptureGlViewToBmp(view, picture, path, why);
  };
  const CameraPose camera = view.Camera();
  // The report calculates the board: its stages are shown as the window's own
  // calculations show them.
  const CalculationProgress shown(frame, frame.doc.Settings.Title);
  RunOptions calculation = CalculationOptions(state);
  calculation.Progress = &shown.progress();
  const OutputReportResult result =
      WriteOutputReport(frame.doc, projectPath, painters, calculation, state.LanguageTable, state.UILanguage,
                        LocalTimeNow(), ReportFolderListPath(state.HomeFolderPath).string());
  view.SetCamera(camera);
  KeepPreviewReturnPose(view);
  // The board took the report's project name as its title.
  frame.FillPropertyPages();
  frame.doc.Changes.Commit(Change::Display);
  frame.RefreshLayerLists();
  return result;
}

bool OpenReportInBrowser(const std::string& path, int language) {
  const wxLogNull quiet;  // a failure is the caller's message
  auto* opener = new ReportOpener(path, language);
  const char* const argv[] = {"xdg-open", path.c_str(), nullptr};
  if (wxExecute(argv, wxEXEC_ASYNC, opener) > 0) return true;
  delete opener;
  return false;
}

void RunOutputCommand(CMainFrame& frame) {
  if (frame.editDialogs()) frame.editDialogs()->HideAll();
  const int language = theApp().state().UILanguage;
  OutputReportResult result;
  {
    // No recalculation while the dialog is up; the result display comes back after.
    const CalculationTrigger::Suspend noRecalculation(frame.doc);
    wxFileDialog ask(&frame, wxString::FromUTF8(TranslateText("$OUTPUTFILETITLE")),
                     wxString::FromUTF8(OutputDialogFolder(frame.doc)),
                     wxString::FromUTF8(frame.doc.Settings.Title + ".kalvo"),
                     wxString::FromUTF8(TranslateText("$KALVOFILTER")), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (ask.ShowModal() != wxID_OK) return;
    const wxBusyCursor wait;
    result = WriteReportOfView(frame, *frame.boardView(), WithProjectExtension(ask.GetPath().utf8_string()));
  }
  // The report leaves the model displayed, and the program in setting mode with it: the
  // temperatures go from the view, and the next Result calculates and shows them.
  CalculationTrigger::LeaveResultMode(frame.doc);
  frame.doc.Changes.Commit(Change::ResultMode);
  frame.boardView()->Redraw();
  ShowMessages(result.messages);
  if (!result.ok) {
    ShowMessageBox(OutputReportMessage(result, language));
  } else if (!OpenReportInBrowser(result.reportPath, language)) {
    ShowMessageBox(NotOpenedMessage(result.reportPath, language));
  }
}
