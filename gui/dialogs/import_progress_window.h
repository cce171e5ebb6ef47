#pragma once
// While a long IDF import runs on the window's thread: a small window over the main
// window that says what the import does and how far it has come, and the answer to a
// close. Closing it, or the main window, stops the import, which leaves the board as
// it was; a main window closed meanwhile closes once the import has let go.
//
// The import reports often; every few hundredths of a second the window lets the
// toolkit draw and deliver closes (not keys or clicks, which wait for the end of the
// import, so that nothing else starts on the board half way through).
#include <chrono>
#include <string>

#include "import/import_progress.h"

class wxCloseEvent;
class wxFrame;
class wxGauge;
class wxStaticText;
class wxWindow;

class ImportProgressWindow {
 public:
  // `fileName`: the file being imported, shown in the window.
  ImportProgressWindow(wxWindow& mainWindow, std::string fileName);
  ~ImportProgressWindow();
  ImportProgressWindow(const ImportProgressWindow&) = delete;
  ImportProgressWindow& operator=(const ImportProgressWindow&) = delete;

  // What the import reports to.
  const ImportProgress& progress() const { return progress_; }

 private:
  bool Report(ImportStep step, double done);
  void Show();
  void OnMainClose(wxCloseEvent& event);
  void LetToolkitRun();

  wxWindow& main_;
  std::string fileName_;
  wxFrame* window_ = nullptr;  // shown once the import has taken a moment
  wxStaticText* step_ = nullptr;
  wxGauge* gauge_ = nullptr;
  std::string shownText_;
  bool stop_ = false;       // the import is to stop
  bool closeMain_ = false;  // the main window is to close after it
  std::chrono::steady_clock::time_point start_, lastRun_;
  ImportProgress progress_;
};
