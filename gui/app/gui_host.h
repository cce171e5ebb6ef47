#pragma once
// The host of the running program: message boxes on screen, pane lines in the message
// pane (kept until the pane exists), refresh hooks forwarded to the main frame.
#include <functional>
#include <string>
#include <vector>

#include "shell/shell_host.h"

class CWndMsg;

class GuiHost : public ShellHost {
 public:
  using ShellHost::ShellHost;

  MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons) override;
  void RenderView() override { Call(renderView); }
  void RebuildModelTree() override { Call(rebuildModelTree); }
  void RefreshDialogPages() override { Call(refreshDialogPages); }
  void RefreshSelectionPages() override { Call(refreshSelectionPages); }
  void UpdateWorkflowButtons() override { Call(updateWorkflowButtons); }
  void UpdatePageEnableStates() override { Call(updatePageEnableStates); }
  void RefreshEnclosureEstimate() override { Call(refreshEnclosureEstimate); }
  void RefreshGridPages() override { Call(refreshGridPages); }
  void EnableUndoRedo(bool undo, bool redo) override {
    if (enableUndoRedo) enableUndoRedo(undo, redo);
  }
  void RefillLayerCombo(const std::vector<std::string>& entries) override {
    if (refillLayerCombo) refillLayerCombo(entries);
  }
  void ReshowLayerList() override { Call(reshowLayerList); }
  void ShowActiveLayerSide() override { Call(showActiveLayerSide); }

  // The pane that receives pane lines from now on (null: keep them).
  void SetMessagePane(CWndMsg* pane);

  // While a command-line batch runs nobody may have to answer: message boxes go to
  // the log and to standard error and take their default answer.
  void SetBatchMode(bool on) { batchMode_ = on; }
  bool batchMode() const { return batchMode_; }

  std::function<void()> renderView;
  std::function<void()> rebuildModelTree;
  std::function<void()> refreshDialogPages;
  std::function<void()> refreshSelectionPages;
  std::function<void()> updateWorkflowButtons;
  std::function<void()> updatePageEnableStates;
  std::function<void()> refreshEnclosureEstimate;
  std::function<void()> refreshGridPages;
  std::function<void(bool, bool)> enableUndoRedo;
  std::function<void(const std::vector<std::string>&)> refillLayerCombo;
  std::function<void()> reshowLayerList;
  std::function<void()> showActiveLayerSide;

 protected:
  void AppendPaneLine(const std::string& line) override;

 private:
  static void Call(const std::function<void()>& hook) {
    if (hook) hook();
  }

  CWndMsg* pane_ = nullptr;
  std::vector<std::string> pending_;
  bool batchMode_ = false;
};
