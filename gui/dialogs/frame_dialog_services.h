#pragma once
// The dialog services of the running program: the defaults (model changes through the
// frame render, refreshes through the host) plus what the main frame's windows do.
//
// Windows that are not part of the dialogs reach them through hooks their owners
// install once (FrameDialogHooks); a hook left empty means the program has no such
// window yet, and the dialogs disable what would lead there.
#include <functional>

#include "forms/dialog_services.h"

class CMainFrame;

struct FrameDialogHooks {
  // Asks for an IDF board file, reads it with its library file and shows the IDF
  // options dialog; IDFstate goes back to 0 when nothing is read.
  std::function<void(CMainFrame&)> importIdfBoard;
  // Shows the wiring data (Gerber file) dialog.
  std::function<void(CMainFrame&)> showWiringDataDialog;
};
FrameDialogHooks& GetFrameDialogHooks();

class FrameDialogServices : public DialogServices {
 public:
  explicit FrameDialogServices(CMainFrame& frame);

  void ShowMessage(const UiMessage& message) override;
  void ShowMessages(const Messages& messages) override;
  void SetProjection() override;
  void SetStandardView(int side) override;
  void LayoutPanes() override;
  void SetMessagePaneShown(bool shown) override;
  void RepaintControlStrip() override;
  void HideEditDialogs() override;
  int MouseMode() const override;
  void SetMouseMode(int mode) override;
  bool HasIdfImport() const override;
  void ImportIdfBoard() override;
  bool HasWiringDataDialog() const override;
  void ShowWiringDataDialog() override;

 private:
  CMainFrame& frame_;
};
