#pragma once
// The seam through which model, run and import code reaches the user interface.
// The window layer installs its implementation at start-up; headless runs keep the
// default one (messages to standard error, texts of the headless language table), and
// tests install a recording fake (tests/support/recording_host.h).
#include <string>
#include <vector>

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

class Host {
 public:
  virtual ~Host() = default;

  // Language table: the text of a "$KEY" in the current language, the key itself
  // when the table does not hold it.
  virtual std::string TranslateText(const std::string& key);
  // 0 = Japanese, 1 = English.
  virtual int UiLanguage() const;

  // A message box. Headless, the text goes to standard error and the default
  // answer (OK or Yes) comes back.
  virtual MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons);

  // The timed log. mode 0/1: message pane; 2: log file only (trace lines).
  virtual void Log(int mode, const std::string& line);

  // Refresh hooks after a model change.
  virtual void RenderView() {}
  virtual void RebuildModelTree() {}
  virtual void RefreshDialogPages() {}
  // The selection of board objects changed: the library page and the register
  // dialog's list of selected parts follow it (the model tree is rebuilt apart).
  virtual void RefreshSelectionPages() {}
  // After objects were created: the workflow buttons and the enable states of the
  // display and analysis pages.
  virtual void UpdateWorkflowButtons() {}
  virtual void UpdatePageEnableStates() {}
  // The enclosure dialog refills itself and reruns its estimate.
  virtual void RefreshEnclosureEstimate() {}
  // The mesh size changed: the wiring-data and drill-data lists of the Gerber dialog
  // and the first analysis page show values that depend on it.
  virtual void RefreshGridPages() {}
  // The layers were renamed or their count changed: the control strip's layer combo
  // takes these entries with the first one selected and applied, and the layer
  // lists, the via dialogs, the settings pages, the library tree and the register
  // list follow the new layers.
  virtual void RefillLayerCombo(const std::vector<std::string>& entries) {}
  // A new board was set up: the floating layer list, when shown, is shown again.
  virtual void ReshowLayerList() {}
  // The current layer's side (parts or wiring) was switched: the control strip's layer
  // combo shows the entry of that side and the layer lists follow.
  virtual void ShowActiveLayerSide() {}
  // The Undo and Redo buttons.
  virtual void EnableUndoRedo(bool undo, bool redo) {}
};

// The language table of hosts without one of their own (runs without a window: the
// calculation tool, tests, benchmarks). The application shell's library installs its
// built-in table (UseBuiltInLanguageTable); until then a key stays as it is.
using HeadlessTexts = std::string (*)(const std::string& key, int language);
void SetHeadlessTexts(HeadlessTexts texts);

// The host in force; never null (a headless default until one is installed).
Host& GetHost();
// Installs a host (not owned); nullptr restores the headless default.
void SetHost(Host* host);

// Shorthands for the common calls.
inline std::string TranslateText(const std::string& key) { return GetHost().TranslateText(key); }
// Puts `args` in for the "%s" and "%d" of `text`, in order, and "%" for "%%"; a
// placeholder without an argument stays as it is. Language texts come from a file the
// user may replace, so they never reach printf.
std::string FillPlaceholders(const std::string& text, const std::vector<std::string>& args);
inline MsgAnswer ShowMessage(const std::string& text, MsgButtons buttons = MsgButtons::Ok,
                             const std::string& caption = "KALVO") {
  return GetHost().MessageBox(text, caption, buttons);
}

// The quiet switch of the log: while QuietLog is non-zero, LogMessage writes nothing.
// Code that reuses routines which would otherwise log raises it around the calls.
struct LogSwitches {
  int QuietLog = 0;
};
LogSwitches& GetLogSwitches();

// A log line (mode as for Host::Log) unless the log is quiet.
inline void LogMessage(const std::string& text, int mode = 0) {
  if (GetLogSwitches().QuietLog == 0) GetHost().Log(mode, text);
}

// A trace line: what the program did, for whoever reads the run log file after a
// problem. It never reaches the message pane, which keeps what the user acts on.
inline void LogTrace(const std::string& text) { LogMessage(text, 2); }
