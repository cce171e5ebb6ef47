#include "shell/output_report.h"

#include <filesystem>
#include <system_error>

#include "shell/button_bar_logic.h"
#include "shell/html_report.h"
#include "shell/report_staging.h"
#include "shell/report_values.h"
#include "model/atomic_file.h"
#include "model/document.h"
#include "model/project_file.h"
#include "run/run_driver.h"

namespace fs = std::filesystem;

namespace {

// Puts the display back as a report leaves it, on every way out of the command: every
// layer and object shown, the first layer current, the grid as it was, the model (not
// the results) displayed.
struct DisplayAfterReport {
  explicit DisplayAfterReport(Document& doc) : doc(doc), savedDrawGrid(doc.Settings.DrawGrid) {}
  ~DisplayAfterReport() {
    SetLayerDrawing(doc, -1);
    for (auto& layer : doc.Layers)
      for (auto& object : layer->Objects) object->isDraw = 1;
    doc.Settings.CurLayer = 0;
    doc.Settings.DrawResult = 0;
    doc.Settings.DrawGrid = savedDrawGrid;
  }
  DisplayAfterReport(const DisplayAfterReport&) = delete;
  DisplayAfterReport& operator=(const DisplayAfterReport&) = delete;

  Document& doc;
  int savedDrawGrid;  // carried through the pictures by PrepareBatchPicture
};

class ReportWriter {
 public:
  ReportWriter(Document& doc, const ReportPainters& painters, const RunOptions& calculation, std::string imageFolder)
      : doc_(doc), painters_(painters), calculation_(calculation), imageFolder_(std::move(imageFolder)) {}

  // False with `error` set at the first step that failed. The pictures go into
  // `staging`, not yet beside the old report.
  bool SaveAndPaint(const std::string& projectPath, const ReportFiles& files, ReportStaging& staging) {
    doc_.Settings.Title = files.title;
    if (!SaveProject(doc_, projectPath, messages_)) return Fail("the project could not be saved as " + projectPath);
    std::error_code ec;
    doc_.ProjectFile = fs::absolute(projectPath, ec).string();
    doc_.SavedVersion = doc_.Changes.Version();
    if (!staging.Open()) return Fail(staging.Error());
    images_ = staging.ImageFolder();
    if (!painters_.constitution(images_ + "img1.bmp")) return Fail("cannot write " + Shown("img1.bmp"));

    DisplayAfterReport display(doc_);
    BatchPicture layout = PrepareBatchPicture(doc_, 1, display.savedDrawGrid);
    for (int layer = 1; layer <= doc_.LayerCount(); ++layer) {
      doc_.Settings.CurLayer = layer - 1;
      if (!View(LayerImageName(layer), layout)) return false;
    }
    // The temperatures of the first layer from the top and of the last from below,
    // each after a calculation of the board as it is shown.
    return Temperatures(PrepareBatchPicture(doc_, 3, display.savedDrawGrid), "img4.bmp") &&
           Temperatures(PrepareBatchPicture(doc_, 4, display.savedDrawGrid), "img5.bmp");
  }

  const std::string& error() const { return error_; }
  // The parts of the last calculation's heat-path file.
  const HeatPathResults& heatPath() const { return heatPath_; }
  const Messages& messages() const { return messages_; }

 private:
  bool Fail(std::string why) {
    error_ = std::move(why);
    return false;
  }

  bool View(const std::string& name, const BatchPicture& picture) {
    return painters_.view(images_ + name, picture) || Fail("cannot write " + Shown(name));
  }

  // A picture as the user will find it: in the IMG folder beside the report.
  std::string Shown(const std::string& name) const { return imageFolder_ + "/" + name; }

  bool Temperatures(const BatchPicture& picture, const std::string& name) {
    RunOutcome outcome = CalculateProject(doc_, calculation_);
    heatPath_ = std::move(outcome.HeatPath);
    messages_.Append(outcome.Said);
    if (!outcome.Solved()) return Fail("the calculation of the board failed");
    return View(name, picture);
  }

  Document& doc_;
  const ReportPainters& painters_;
  const RunOptions& calculation_;
  HeatPathResults heatPath_;
  std::string imageFolder_;
  std::string images_;
  std::string error_;
  Messages messages_;
};

}  // namespace

OutputReportResult WriteOutputReport(Document& doc, const std::string& projectPath, const ReportPainters& painters,
                                     const RunOptions& calculation, const LanguageTable& texts, int language,
                                     const std::tm& now) {
  const CalculationTrigger::Suspend noRecalculation(doc);
  const ReportFiles files = ReportFilesFor(projectPath);
  OutputReportResult result;
  result.reportPath = files.reportPath;
  ReportWriter writer(doc, painters, calculation, files.imageFolder);
  ReportStaging staging(files.folder, fs::path(files.reportPath).filename().string());
  const bool painted = writer.SaveAndPaint(projectPath, files, staging);
  result.messages = writer.messages();
  if (!painted) {
    result.error = writer.error();
    return result;
  }
  const bool japanese = language == 0;
  const std::string report = ComposeReport(
      doc, ReportValues(doc, texts, language, now), PartsTableRows(doc),
      TemperatureTableRows(doc, writer.heatPath().PartsInfoList, doc.Display.TemperatureErrorMode2 != 0), japanese);
  std::string why;
  if (!ReplaceFileAtomically(staging.StagedReport(), report, &why)) {
    result.error = "cannot write " + files.reportPath + (why.empty() ? std::string() : ": " + why);
    return result;
  }
  if (!staging.Commit()) {
    result.error = staging.Error();
    return result;
  }
  result.ok = true;
  return result;
}

std::string OutputDialogFolder(const Document& doc) {
  if (doc.ProjectFile.empty()) return std::string();
  std::error_code ec;
  const fs::path folder = fs::path(doc.ProjectFile).parent_path();
  return fs::is_directory(folder, ec) ? folder.string() : std::string();
}

std::string WithProjectExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  return name.find('.') == std::string::npos ? path + ".kalvo" : path;
}

std::string ProjectPathForReport(const std::string& reportPath) {
  const bool html = HasExtension(reportPath, ".html");
  return reportPath.substr(0, reportPath.size() - (html ? 5 : 0)) + ".kalvo";
}

std::string OutputReportMessage(const OutputReportResult& result, int language) {
  const bool english = language == 1;
  if (result.ok)
    return english ? "The report was written to " + result.reportPath
                   : result.reportPath + " にレポートを出力しました。";
  return english ? "The report " + result.reportPath + " was not written: " + result.error + "."
                 : "レポート " + result.reportPath + " を出力できませんでした: " + result.error + "。";
}
