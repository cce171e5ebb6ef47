#pragma once
// What a calculation of the window program reports its long stages to: the progress
// window over the main window (shown once the calculation has taken a moment; it lets
// the toolkit draw while the calculation runs on the window's thread) and, in a batch
// run, where nobody watches the window, a line a second on the message pane and
// standard error, as kalvo_calc prints them.
#include <optional>
#include <string>

#include "gui/dialogs/import_progress_window.h"
#include "shell/progress_lines.h"

class CalculationProgress {
 public:
  // `title`: the project's title, shown in the window.
  CalculationProgress(wxWindow& mainWindow, const std::string& title);
  CalculationProgress(const CalculationProgress&) = delete;
  CalculationProgress& operator=(const CalculationProgress&) = delete;

  // What the calculation reports to (RunOptions::Progress); lives as long as this.
  const ImportProgress& progress() const { return progress_; }

 private:
  ImportProgressWindow window_;
  std::optional<ProgressLines> lines_;
  ImportProgress progress_;
};
