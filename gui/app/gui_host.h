#pragma once
// The host of the running program: message boxes on screen, pane lines in the message
// pane (kept until the pane exists).
#include <functional>
#include <string>
#include <vector>

#include "shell/shell_host.h"

class CWndMsg;

class GuiHost : public ShellHost {
 public:
  using ShellHost::ShellHost;

  MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons) override;
  // A pane line; in a batch run also a line of standard error, where its user reads it.
  void Log(int mode, const std::string& line) override;

  // The pane that receives pane lines from now on (null: keep them).
  void SetMessagePane(CWndMsg* pane);

  // While a command-line batch runs nobody may have to answer and nobody watches the
  // pane: message boxes and pane lines go to the pane and to standard error, and boxes
  // take their default answer.
  void SetBatchMode(bool on) { batchMode_ = on; }
  bool batchMode() const { return batchMode_; }

 protected:
  void AppendPaneLine(const std::string& line) override;

 private:
  CWndMsg* pane_ = nullptr;
  std::vector<std::string> pending_;
  bool batchMode_ = false;
};
