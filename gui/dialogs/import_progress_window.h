#pragma once
// While a long import or read of files runs on the window's thread (an IDF board,
// Gerber and drill files, a project with its artwork): a small window over the main
// window that says what the read does and how far it has come, and the answer to a
// close. Closing it, or the main window, stops the read, which leaves the board as
// it was; a main window closed meanwhile closes once the read has let go.
//
// The import reports often; every few hundredths of a second the window lets the
// toolkit draw and deliver closes (not keys or clicks, which wait for the end of the
// import, so that nothing else starts on the board half way through).
//
// A calculation shows its stages in the same window, which cannot stop it: the window
// says so, and a close of the main window waits for the calculation's end.
#include <chrono>
#include <functional>
#include <string>

#include "model/import_progress.h"

class wxCloseEvent;
class wxFrame;
class wxGauge;
class wxStaticText;
class wxWindow;

class ImportProgressWindow {
 public:
  // What the window watches: a read it can stop, or a calculation it cannot.
  enum class Watched { Read, Calculation };

  // `fileName`: the file being imported (or the project calculated), shown in the
  // window; `titleKey`: the language-table key of the window's title.
  ImportProgressWindow(wxWindow& mainWindow, std::string fileName, const char* titleKey = "$IMPORTPROGRESSTITLE",
                       Watched watched = Watched::Read);
  ~ImportProgressWindow();
  ImportProgressWindow(const ImportProgressWindow&) = delete;
  ImportProgressWindow& operator=(const ImportProgressWindow&) = delete;

  // What the import reports to.
  const ImportProgress& progress() const { return progress_; }
  // The user stopped the read in this window (not by closing the main window).
  bool Cancelled() const { return cancelled_; }

 private:
  bool Report(const ProgressReport& report);
  void Show();
  void OnMainClose(wxCloseEvent& event);
  void LetToolkitRun();

  wxWindow& main_;
  std::string fileName_;
  const char* titleKey_;
  Watched watched_;
  wxFrame* window_ = nullptr;  // shown once the import has taken a moment
  wxStaticText* step_ = nullptr;
  wxGauge* gauge_ = nullptr;
  std::string shownText_;
  bool stop_ = false;       // the import is to stop
  bool closeMain_ = false;  // the main window is to close after it
  bool cancelled_ = false;  // this window's close box stopped it
  std::chrono::steady_clock::time_point start_, lastRun_;
  ImportProgress progress_;
};

// Runs `read` under an ImportProgressWindow over `mainWindow`; when the user stopped it
// in that window, says that the read of `fileName` was cancelled. False when the read
// was stopped (by that window or by a close of the main window).
bool RunWatchedRead(wxWindow& mainWindow, const std::string& fileName, const char* titleKey,
                    const std::function<void(const ImportProgress&)>& read);
