#pragma once
// The seam through which model, run and import code reaches the user interface: the
// language table and the log. Message boxes are the window layer's: code below it
// collects what it has to say (model/messages.h) and its caller shows it. (What
// changed in the model reaches the windows on the document's channel,
// model/model_changes.h.) The window layer installs
// its implementation at start-up; headless runs keep the default one (messages to
// standard error, texts of the headless language table), and tests install a
// recording fake (tests/support/recording_host.h).
#include <string>
#include <vector>

#include "model/model_state.h"

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

class Host {
 public:
  virtual ~Host() = default;

  // Language table: the text of a "$KEY" in a language (0 Japanese, 1 English), the
  // key itself when the table does not hold it; without a language, in the current one.
  virtual std::string TranslateText(const std::string& key, int language);
  std::string TranslateText(const std::string& key) { return TranslateText(key, UiLanguage()); }
  // 0 = Japanese, 1 = English.
  virtual int UiLanguage() const;

  // A message box. Headless, the text goes to standard error and the default
  // answer (OK or Yes) comes back.
  virtual MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons);

  // The timed log. mode 0/1: message pane; 2: log file only (trace lines).
  virtual void Log(int mode, const std::string& line);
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

// A duration as a person reads it, in the interface language: two significant digits
// of seconds, of minutes from a minute on, of hours from an hour on ("0.019 s",
// "12 s", "2.5 min").
std::string ReadableDuration(double seconds);

// A log line (mode as for Host::Log) unless the log is quiet (ModelState::QuietLog).
inline void LogMessage(const std::string& text, int mode = 0) {
  if (GetModelState().QuietLog == 0) GetHost().Log(mode, text);
}

// A trace line: what the program did, for whoever reads the run log file after a
// problem. It never reaches the message pane, which keeps what the user acts on.
inline void LogTrace(const std::string& text) { LogMessage(text, 2); }
