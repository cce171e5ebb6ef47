#pragma once
// A host for tests: records every message box and log line, answers message boxes
// from a script, and installs itself for its lifetime.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "model/host.h"

class RecordingHost : public Host {
 public:
  RecordingHost() { SetHost(this); }
  ~RecordingHost() override { SetHost(nullptr); }
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  using Host::TranslateText;
  std::string TranslateText(const std::string& key, int language) override;
  int UiLanguage() const override { return language; }
  MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons) override;
  void Log(int mode, const std::string& line) override {
    logLines.push_back(line);
    if (mode != 2) paneLines.push_back(line);
  }

  // Language keys the test defines; other keys go to the headless language table.
  std::map<std::string, std::string> texts;
  int language = 1;
  std::deque<MsgAnswer> answers;  // scripted answers; default: OK / Yes
  std::vector<std::string> messages;
  std::vector<std::string> logLines;   // every line, of the pane and of the run log file
  std::vector<std::string> paneLines;  // the message pane's only
};
