#pragma once
// The Output command without its windows: the project saved under the chosen name, the
// report's pictures made for the IMG folder beside it (the layer constitution, the
// parts layout of every layer, the temperatures seen from the top and from below, for
// which the board is calculated twice), and the HTML report composed last. Report and
// pictures are made apart and put in place together only when all of them were
// written (shell/report_staging.h): until then the old report and its pictures stay
// as they were, also when the program is killed or the disk fills.
#include <ctime>
#include <functional>
#include <string>

#include "run/run_driver.h"
#include "shell/batch_export.h"
#include "model/messages.h"

class Document;
class LanguageTable;

// What the command needs of the windows. Each writes one 24-bit BMP file and returns
// false when it could not, with the system's reason in `why` when it has one.
struct ReportPainters {
  // The stack-up drawing of the board's layers.
  std::function<bool(const std::string& path, std::string* why)> constitution;
  // The board view as the model now stands, in the camera and mirror of `picture`.
  std::function<bool(const std::string& path, const BatchPicture& picture, std::string* why)> view;
};

struct OutputReportResult {
  bool ok = false;
  std::string reportPath;  // where the report is (or would have been) written
  std::string error;       // what failed ("" when ok)
  Messages messages;       // what its steps had to say (a save refused), shown first
};

// The whole command after the file dialog: `projectPath` is the chosen file. The
// board's title becomes the file's name without a ".kalvo" ending; its temperatures are
// calculated with `calculation`. `language`: 0
// Japanese, 1 English; `now` dates the report. The layer visibility, current layer,
// grid and result display are left as after a report (every layer shown, the first one
// current, the model displayed), also when a step failed; nothing is shown to the user.
// `stagingFolderList`: the list of report folders that the next start-up cleans
// (ReportFolderListPath), "" for none.
OutputReportResult WriteOutputReport(Document& doc, const std::string& projectPath, const ReportPainters& painters,
                                     const RunOptions& calculation, const LanguageTable& texts, int language,
                                     const std::tm& now, const std::string& stagingFolderList = "");

// The folder the save dialog opens in: that of the file the project was opened from
// or last kept in, while it exists; "" (the working folder) otherwise.
std::string OutputDialogFolder(const Document& doc);
// The file chosen in the save dialog, with ".kalvo" added when its name has no extension.
std::string WithProjectExtension(const std::string& path);
// The project file that the batch run saves for the report `reportPath`: an ".html"
// ending (any letter case) becomes ".kalvo", any other name gets ".kalvo" added, so
// that the report is written at `reportPath` itself when it ends in ".html".
std::string ProjectPathForReport(const std::string& reportPath);

// The message that tells the user how the command ended (1 English, else Japanese).
std::string OutputReportMessage(const OutputReportResult& result, int language);
