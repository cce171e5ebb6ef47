#pragma once
// The dialog services of the running program: the defaults (commits on the document's
// channel) plus what the main frame's windows do:
// the board view's camera and mouse mode, the pane layout, the edit dialogs.
#include "forms/dialog_services.h"

class CMainFrame;

class FrameDialogServices : public DialogServices {
 public:
  explicit FrameDialogServices(CMainFrame& frame);

  void ShowMessage(const UiMessage& message) override;
  void ShowMessages(const Messages& messages) override;
  bool AskYesNo(const UiMessage& question) override;
  bool WatchRead(const std::string& fileName, const std::function<void(const ImportProgress&)>& read) override;
  void SetProjection() override;
  void SetStandardView(int side) override;
  void LayoutPanes() override;
  void SetMessagePaneShown(bool shown) override;
  void RepaintControlStrip() override;
  void HideEditDialogs() override;
  int MouseMode() const override;
  void SetMouseMode(int mode) override;

 private:
  CMainFrame& frame_;
};
