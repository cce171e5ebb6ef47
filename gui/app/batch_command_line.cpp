#include "gui/app/batch_command_line.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>

#include "shell/batch_export.h"
#include "gui/app/calculation_progress.h"
#include "gui/app/main_frame.h"
#include "gui/dialogs/idf_import_ui.h"
#include "gui/dialogs/idf_options_dialog.h"
#include "gui/dialogs/import_progress_window.h"
#include "model/host.h"
#include "model/messages_once.h"
#include "model/project_file.h"
#include "run/mesh_grid.h"
#include "run/run_driver.h"
#include "shell/progress_lines.h"
#include "gui/view/camera_flight.h"
#include "gui/view/gl_view.h"
#include "gui/app/report_output.h"
#include "gui/widgets/message_boxes.h"

namespace {

using namespace std::chrono_literals;

// How long the run waits for the board view to appear, and for an IDF board to be built,
// before it gives up and says so (the messages name these times).
constexpr std::chrono::seconds kViewWait = 30s;
constexpr std::chrono::seconds kIdfWait = 60s;

// Lets the event loop run until `done` holds; false when `limit` passed first.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    wxTheApp->Yield(true);
    wxMilliSleep(5);
  }
  return true;
}

// The view has taken its client size from its last size event.
bool SizeSettled(const CWndGL& view) {
  const wxSize actual = view.GetClientSize();
  const ViewCamera camera = view.viewCamera();
  return camera.numCX > 0 && camera.numCY > 0 && camera.numCX == actual.x && camera.numCY == actual.y;
}

class BatchRun {
 public:
  BatchRun(CMainFrame& frame, CWndGL* view, const BatchOptions& options)
      : frame_(frame), doc_(frame.doc), view_(view), o_(options) {}

  // False when anything the run was asked to do failed; every failure has been told.
  bool Run() {
    bool ok = true;
    if (view_) view_->Redraw();  // its first paint sets up the drawing
    if (view_ && !PumpUntil([this] { return view_->HasContext() && SizeSettled(*view_); }, kViewWait)) {
      ShowMessageBox(FillPlaceholders(TranslateText("$BATCHNOVIEW"), {std::to_string(kViewWait.count())}));
      view_ = nullptr;
      ok = false;
    }
    if (!o_.idfPath.empty()) ok = OpenIdf() && ok;
    if (!o_.projectPath.empty()) {
      Messages messages;
      bool loaded = false;
      // A load the user stopped (the main window closed meanwhile) ends the run.
      // The read is printed too, as kalvo_calc prints it: nobody watches the window.
      if (!RunWatchedRead(frame_, o_.projectPath, "$ARTWORKREADTITLE", [&](const ImportProgress& shown) {
            const ProgressLines lines([](const std::string& line) { GetHost().Log(0, line); });
            const ImportProgress progress(ImportProgress::ReportCallback([&](const ProgressReport& report) {
              lines.progress().Report(report);
              return shown.Report(report);
            }));
            loaded = LoadProject(doc_, o_.projectPath, messages, {}, progress);
          }))
        return false;
      if (!loaded) ok = false;
      ShowMessages(messages);
    }
    // A project alone keeps the window where it is: where the window manager placed it.
    if (o_.width > 0 || o_.height > 0) SizeWindow();
    if (!o_.bmpPath.empty()) ok = MakePictures() && ok;
    if (!o_.reportPath.empty()) ok = WriteReport() && ok;
    return ok;
  }

 private:
  // Reads the IDF board and its library file, loads the import with the options as
  // they are, and waits until the board is built. False when there was no board to
  // build or the library file was missing (the components could not be placed).
  bool OpenIdf() {
    const IdfImportStart start = OpenIdfImport(frame_, frame_.idfDialog(), o_.idfPath);
    if (!start.read) return false;
    CDialogEx_IDF& options = frame_.idfDialog();
    if (!start.hasOutline) {
      options.OnCancel();
      return false;
    }
    // The board dialog that follows Load confirms itself.
    frame_.idfImport.SetBatchImportPending();
    options.OnLoad();
    if (!PumpUntil([this] { return doc_.Settings.IDFstate == 3; }, kIdfWait)) {
      ShowMessageBox(FillPlaceholders(TranslateText("$BATCHIDFSLOW"), {o_.idfPath, std::to_string(kIdfWait.count())}));
      return false;
    }
    return !frame_.idf.IdfLibraryPath.empty();
  }

  void SizeWindow() {
    wxRect r = frame_.GetRect();
    if (o_.width >= 1) r.x = 0, r.width = o_.width;
    if (o_.height >= 1) r.y = 0, r.height = o_.height;
    frame_.SetSize(r);
    frame_.LayoutPanes();
    // The view hears of its new size one pass of the event loop later.
    if (view_ && !PumpUntil([this] { return SizeSettled(*view_); }, 5s)) {
      GetHost().Log(0, TranslateText("$BATCHVIEWSIZE"));
    }
  }

  bool MakePictures() {
    if (!view_) {
      ShowMessageBox(FillPlaceholders(TranslateText("$CANNOTWRITEBECAUSE"), {o_.bmpPath, TranslateText("$WHYNOVIEW")}));
      return false;
    }
    // The pictures are drawn off screen at the view's size, so nothing that happens
    // to the window meanwhile can change their size.
    const int cx = view_->viewCamera().numCX, cy = view_->viewCamera().numCY;
    MosaicBmpLayout layout;
    if (!ComputeMosaicLayout(cx, cy, layout)) {
      ShowMessageBox(
          FillPlaceholders(TranslateText("$CANNOTWRITEBECAUSE"), {o_.bmpPath, TranslateText("$WHYVIEWNOSIZE")}));
      return false;
    }
    bool solved = true;
    std::vector<std::uint8_t> pictures[4];
    int savedDrawGrid = doc_.Settings.DrawGrid;
    for (int i = 0; i < 4; ++i) {
      const BatchPicture plan = PrepareBatchPicture(doc_, i + 1, savedDrawGrid);
      // The camera of the picture first: the project copies the calculation saves
      // beside its files hold it.
      view_->SetCamera(plan.pose);
      KeepPreviewReturnPose(*view_);
      if (plan.needsResults && !ComputeResults()) solved = false;
      doc_.Changes.Commit(Change::Settings);  // the picture's display settings
      if (!RenderFilePicture(*view_, plan, cx, cy, pictures[i])) {
        ShowMessageBox(
            FillPlaceholders(TranslateText("$CANNOTWRITEBECAUSE"), {o_.bmpPath, TranslateText("$WHYVIEWNOTDRAWN")}));
        return false;
      }
    }
    const std::vector<std::uint8_t>* order[4] = {&pictures[0], &pictures[1], &pictures[2], &pictures[3]};
    if (!WriteMosaicBmp(o_.bmpPath, BuildMosaicBmp(cx, cy, order))) {
      ShowMessageBox(FillPlaceholders(TranslateText("$CANNOTWRITE"), {o_.bmpPath}));
      return false;
    }
    GetHost().Log(0, FillPlaceholders(TranslateText("$BATCHPICTURES"), {o_.bmpPath}));
    if (!solved) ShowMessageBox(TranslateText("$BATCHCALCFAILED"));
    return solved;
  }

  // The calculation of the current model, as kalvo_calc makes it. A picture after the
  // first calculates again (its project copies keep its camera), but what the
  // calculation says is said once in the run, as kalvo_calc says it.
  bool ComputeResults() {
    // The grid built when the project was read may have refused the board already, in
    // the words the calculation's own check uses: that refusal has been told.
    if (const std::string& toldByGrid = GetRunState().ToldRefusal; !toldByGrid.empty()) {
      Messages told;
      told.Error(toldByGrid);
      AppendNew(calculationSaid_, told);
    }
    // Its stages are shown over the window and printed as kalvo_calc prints them.
    const CalculationProgress shown(frame_, doc_.Settings.Title);
    RunOptions options = frame_.services().Options();
    options.Progress = &shown.progress();
    const RunOutcome outcome = CalculateProject(doc_, options);
    ShowMessages(AppendNew(calculationSaid_, outcome.Said));
    return outcome.Solved();
  }

  // The report as the Output button writes it, with the project saved beside it.
  bool WriteReport() {
    const OutputReportResult result = view_ ? WriteReportOfView(frame_, *view_, ProjectPathForReport(o_.reportPath))
                                            : OutputReportResult{false, o_.reportPath, TranslateText("$WHYNOVIEW"), {}};
    // The report's pictures calculate again: what the pictures' calculations said is
    // not said twice.
    ShowMessages(AppendNew(calculationSaid_, result.messages));
    if (!result.ok) {
      ShowMessageBox(OutputReportMessage(result, GetHost().UiLanguage()));
      return false;
    }
    GetHost().Log(0, FillPlaceholders(TranslateText("$BATCHREPORT"), {result.reportPath}));
    return true;
  }

  CMainFrame& frame_;
  Document& doc_;
  CWndGL* view_;
  BatchOptions o_;
  Messages calculationSaid_;  // what the calculations of this run have said
};

}  // namespace

namespace {
bool batchFaulted = false;
}  // namespace

void NoteBatchFault() { batchFaulted = true; }

int RunBatchCommandLine(CMainFrame& frame, CWndGL* view, const std::vector<std::string>& args) {
  std::vector<std::string> notes;
  const BatchOptions options = ParseBatchOptions(args, &notes);
  if (!options.Any()) return 0;
  for (const std::string& note : notes) GetHost().Log(0, note);
  const bool made = BatchRun(frame, view, options).Run();
  const int status = made && !batchFaulted ? 0 : kBatchFailed;
  if (options.close) {
    if (wxEventLoopBase* loop = wxTheApp->GetMainLoop()) {
      loop->ScheduleExit(status);
    } else {
      wxTheApp->ExitMainLoop();
    }
  }
  return status;
}
