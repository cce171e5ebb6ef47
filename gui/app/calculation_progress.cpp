/*
 * Passes each report of a running calculation to the progress window and, in a batch run, first to
 * a line printer that writes to the host's log.
 */
#include "gui/app/calculation_progress.h"

#include "gui/app/gui_host.h"
#include "model/host.h"

namespace {

// A host of another type makes the cast null, which counts as not being a batch run.
bool InBatchRun() {
  const auto* host = dynamic_cast<const GuiHost*>(&GetHost());
  return host && host->batchMode();
}

}  // namespace

CalculationProgress::CalculationProgress(wxWindow& mainWindow, const std::string& title)
    : window_(mainWindow, title, "$CALCPROGRESSTITLE", ImportProgressWindow::Watched::Calculation),
      progress_(ImportProgress::ReportCallback([this](const ProgressReport& report) {
        if (lines_) lines_->Report(report);
        // The calculation runs to its end whatever the window answers.
        window_.progress().Report(report);
        return true;
      })) {
  if (InBatchRun()) lines_.emplace([](const std::string& line) { GetHost().Log(0, line); });
}
