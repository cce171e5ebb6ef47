#include "shell/output_report.h"

#include <filesystem>
#include <system_error>

#include "shell/calculation_trigger.h"
#include "shell/html_report.h"
#include "shell/language_table.h"
#include "shell/report_staging.h"
#include "shell/report_values.h"
#include "model/atomic_file.h"
#include "model/document.h"
#include "model/host.h"
#include "model/messages_once.h"
#include "model/project_file.h"
#include "run/run_driver.h"

namespace fs = std::filesystem;

namespace {

// Puts the display back as a report leaves it, on every way out of the command: every
// layer and object shown, the layer the user was working on current again, the grid as
// it was, the model (not the results) displayed.
struct DisplayAfterReport {
  explicit DisplayAfterReport(Document& doc)
      : doc(doc), savedDrawGrid(doc.Settings.DrawGrid), savedLayer(doc.Settings.CurLayer) {}
  ~DisplayAfterReport() {
    SetLayerDrawing(doc, -1);
    for (auto& layer : doc.Layers)
      for (auto& object : layer->Objects) object->isDraw = 1;
    doc.Settings.CurLayer = savedLayer >= 0 && savedLayer < doc.LayerCount() ? savedLayer : 0;
    CalculationTrigger::LeaveResultMode(doc);
    doc.Settings.DrawGrid = savedDrawGrid;
  }
  DisplayAfterReport(const DisplayAfterReport&) = delete;
  DisplayAfterReport& operator=(const DisplayAfterReport&) = delete;

  Document& doc;
  int savedDrawGrid;  // carried through the pictures by PrepareBatchPicture
  int savedLayer;     // the pictures make each layer current in turn
};

class ReportWriter {
 public:
  ReportWriter(Document& doc, const ReportPainters& painters, const RunOptions& calculation, std::string imageFolder)
      : doc_(doc), painters_(painters), calculation_(calculation), imageFolder_(std::move(imageFolder)) {}

  // False with `error` set at the first step that failed. The pictures go into
  // `staging`, not yet beside the old report.
  bool Paint(ReportStaging& staging) {
    if (!staging.Open()) return Fail(staging.Error());
    images_ = staging.ImageFolder();
    std::string why;
    if (!painters_.constitution(images_ + kStackupPicture, &why)) return CannotWrite(kStackupPicture, why);

    DisplayAfterReport display(doc_);
    BatchPicture layout = PrepareBatchPicture(doc_, 1, display.savedDrawGrid);
    for (int layer = 1; layer <= doc_.LayerCount(); ++layer) {
      doc_.Settings.CurLayer = layer - 1;
      if (!View(LayerImageName(layer), layout)) return false;
    }
    // The temperatures of the first layer from the top and of the last from below,
    // each after a calculation of the board as it is shown.
    return Temperatures(PrepareBatchPicture(doc_, 3, display.savedDrawGrid), kTopPicture) &&
           Temperatures(PrepareBatchPicture(doc_, 4, display.savedDrawGrid), kBottomPicture);
  }

  // Writes the project taken before the pictures, once everything else of the report
  // is made: a report that could not be made leaves the project file that was there.
  bool Save(const std::string& projectPath, const std::string& project, std::uint64_t projectVersion) {
    if (!WriteProjectFile(doc_, projectPath, project, messages_))
      return Fail(FillPlaceholders(TranslateText("$WHYPROJECTNOTSAVED"), {projectPath}));
    std::error_code ec;
    doc_.ProjectFile = fs::absolute(projectPath, ec).string();
    doc_.SavedVersion = projectVersion;
    return true;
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
    std::string why;
    return painters_.view(images_ + name, picture, &why) || CannotWrite(name, why);
  }

  // A picture not written, with the reason when there is one (a full disk).
  bool CannotWrite(const std::string& name, const std::string& why) {
    return Fail(why.empty() ? FillPlaceholders(TranslateText("$WHYCANNOTWRITE"), {Shown(name)})
                            : FillPlaceholders(TranslateText("$WHYCANNOTWRITEBECAUSE"), {Shown(name), why}));
  }

  // A picture as the user will find it: in the report's picture folder.
  std::string Shown(const std::string& name) const { return imageFolder_ + "/" + name; }

  bool Temperatures(const BatchPicture& picture, const std::string& name) {
    RunOutcome outcome = CalculateProject(doc_, calculation_);
    heatPath_ = std::move(outcome.HeatPath);
    // Each picture of temperatures calculates; what the calculation says is said once.
    AppendNew(messages_, outcome.Said);
    if (!outcome.Solved()) return Fail(TranslateText("$WHYCALCFAILED"));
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

// Why the report may not be written where it would go ("" when it may): a link, or
// anything but a file or a folder where the report writes one, was put there by
// someone, and whatever it leads to is not the report's to overwrite. Nothing is
// written through a link the report did not make.
std::string RefusedTarget(const ReportFiles& files, const std::string& projectPath, const LanguageTable& texts,
                          int language) {
  const fs::path folder = files.folder.empty() ? fs::path(".") : fs::path(files.folder);
  const struct {
    fs::path path;
    bool isFolder;
  } targets[] = {{projectPath, false},
                 {files.reportPath, false},
                 {folder / "IMG", true},
                 {folder / "IMG" / ReportPictureFolderName(files.title), true}};
  for (const auto& target : targets) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target.path, ec);
    if (!fs::exists(status)) continue;
    const bool fits = target.isFolder ? fs::is_directory(status) : fs::is_regular_file(status);
    if (fs::is_symlink(status) || !fits)
      return FillPlaceholders(texts.Translate(target.isFolder ? "$WHYPLANTEDFOLDER" : "$WHYPLANTEDFILE", language),
                              {target.path.string()});
  }
  return {};
}

}  // namespace

OutputReportResult WriteOutputReport(Document& doc, const std::string& projectPath, const ReportPainters& painters,
                                     const RunOptions& calculation, const LanguageTable& texts, int language,
                                     const std::tm& now, const std::string& stagingFolderList) {
  const CalculationTrigger::Suspend noRecalculation(doc);
  const ReportFiles files = ReportFilesFor(projectPath);
  OutputReportResult result;
  result.reportPath = files.reportPath;
  const auto fail = [&](const std::string& why) {
    result.error = why;
    return result;
  };
  std::error_code ec;
  if (!fs::is_directory(files.folder.empty() ? fs::path(".") : fs::path(files.folder), ec))
    return fail(FillPlaceholders(texts.Translate("$WHYNOSUCHFOLDER", language), {projectPath}));
  if (const std::string refused = RefusedTarget(files, projectPath, texts, language); !refused.empty())
    return fail(refused);
  // The board takes the report's name as its title; a report that is not made leaves
  // the board as it was.
  const std::string oldTitle = doc.Settings.Title;
  doc.Settings.Title = files.title;
  ReportWriter writer(doc, painters, calculation, files.imageFolder);
  ReportStaging staging(files.folder, fs::path(files.reportPath).filename().string(),
                        ReportPictureFolderName(files.title), stagingFolderList);
  const bool japanese = language == 0;
  // The project as the user left it, before the pictures change what is shown.
  const std::string project = ProjectFileBytes(doc, projectPath);
  const auto projectVersion = doc.Changes.Version();
  const bool painted = writer.Paint(staging);
  std::string report;
  if (painted) {
    report = ComposeReport(
        doc, ReportValues(doc, texts, language, now), PartsTableRows(doc),
        TemperatureTableRows(doc, writer.heatPath().PartsInfoList, doc.Display.TemperatureErrorMode2 != 0), japanese,
        files.title);
  }
  std::string why;
  const bool staged = painted && ReplaceFileAtomically(staging.StagedReport(), report, &why);
  const bool saved = staged && writer.Save(projectPath, project, projectVersion);
  result.messages = writer.messages();
  if (!saved) doc.Settings.Title = oldTitle;
  if (!painted || (staged && !saved)) return fail(writer.error());
  if (!staged)
    return fail(why.empty()
                    ? FillPlaceholders(texts.Translate("$WHYCANNOTWRITE", language), {files.reportPath})
                    : FillPlaceholders(texts.Translate("$WHYCANNOTWRITEBECAUSE", language), {files.reportPath, why}));
  if (!staging.Commit()) {
    // Saved by now: the user must not take the old report for this project's.
    return fail(FillPlaceholders(texts.Translate("$REPORTNOTREPLACED", language), {staging.Error(), projectPath}));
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
  if (result.ok) return FillPlaceholders(GetHost().TranslateText("$REPORTWRITTEN", language), {result.reportPath});
  // The reason goes inside a sentence that ends with its own stop.
  std::string why = result.error;
  for (const std::string stop : {".", "\u3002"})
    if (why.size() >= stop.size() && why.compare(why.size() - stop.size(), stop.size(), stop) == 0)
      why.resize(why.size() - stop.size());
  return FillPlaceholders(GetHost().TranslateText("$REPORTNOTWRITTEN", language), {result.reportPath, why});
}
