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

  std::string TranslateText(const std::string& key) override;
  int UiLanguage() const override { return language; }
  MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons) override;
  void Log(int mode, const std::string& line) override {
    logLines.push_back(line);
    if (mode != 2) paneLines.push_back(line);
  }
  void RenderView() override { ++renderCount; }
  void RebuildModelTree() override { ++treeRebuildCount; }
  void RefreshDialogPages() override { ++pageRefreshCount; }
  void UpdateWorkflowButtons() override { ++workflowUpdateCount; }
  void UpdatePageEnableStates() override { ++enableStateUpdateCount; }
  void RefreshEnclosureEstimate() override { ++enclosureRefreshCount; }
  void ShowActiveLayerSide() override { ++activeSideShownCount; }
  void EnableUndoRedo(bool undo, bool redo) override {
    undoEnabled = undo;
    redoEnabled = redo;
  }

  // Language keys the test defines; other keys go to the headless language table.
  std::map<std::string, std::string> texts;
  int language = 1;
  std::deque<MsgAnswer> answers;  // scripted answers; default: OK / Yes
  std::vector<std::string> messages;
  std::vector<std::string> logLines;   // every line, of the pane and of the run log file
  std::vector<std::string> paneLines;  // the message pane's only
  int renderCount = 0;
  int treeRebuildCount = 0;
  int activeSideShownCount = 0;
  int pageRefreshCount = 0;
  int workflowUpdateCount = 0;
  int enableStateUpdateCount = 0;
  int enclosureRefreshCount = 0;
  bool undoEnabled = false;
  bool redoEnabled = false;
};
