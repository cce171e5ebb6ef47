#pragma once
// The program's own host: language texts from the language table, log lines timed
// and sent to the message pane or the run log file. Headless, pane lines and message
// boxes go to standard error; the window layer derives from it and shows them.
#include <functional>
#include <string>

#include "shell/language_table.h"
#include "shell/timed_log.h"
#include "model/host.h"

class ShellHost : public Host {
 public:
  // Where the run log file goes: the work folder (ending in "/") and the board title.
  struct RunLogName {
    std::string workFolder;
    std::string title;
  };

  ShellHost(const LanguageTable& table, int language) : table_(table), language_(language) {}

  using Host::TranslateText;
  std::string TranslateText(const std::string& key, int language) override;
  int UiLanguage() const override { return language_; }
  // mode 2: a line of the run log file; otherwise a pane line. The quiet switch is
  // the caller's business (LogMessage).
  void Log(int mode, const std::string& line) override;

  // One pane line per line of the text, unless the log is quiet (GetModelState().QuietLog).
  void LogLines(const std::string& text);

  // Closes the run log file (at exit).
  void CloseRunLog() { runLog_.Close(); }
  const RunLogFile& runLog() const { return runLog_; }

  // Asked at the first file line; the frame installs it.
  std::function<RunLogName()> runLogName;

  LogClock& clock() { return clock_; }

 protected:
  // Receives a formatted pane line ("%10d %s\r\n").
  virtual void AppendPaneLine(const std::string& line);

 private:
  const LanguageTable& table_;
  int language_;
  LogClock clock_;
  RunLogFile runLog_;
};
