#pragma once
// The exit confirmation: delete the work folder and exit, exit keeping it, or stay.
#include <wx/checkbox.h>

#include <string>

#include "gui/widgets/program_dialog.h"
#include "shell/work_folder.h"

class CDialogEnd : public ProgramDialog {
 public:
  enum { kFolderId = 1081, kDeleteId = 1082, kKeepId = 1083, kCancelId = 1084, kDontAskId = 1085, kOpenId = 1086 };

  CDialogEnd(wxWindow* parent, const std::string& workFolder, bool dontAskAgain);

  ExitChoice exitChoice = ExitChoice::Cancel;
  bool dontAskAgain = false;

 private:
  void Finish(ExitChoice choice);

  wxCheckBox* dontAsk_;
  std::string workFolder_;
};

// Opens a folder in the desktop's file manager (nothing for an empty text).
void OpenWorkFolder(const std::string& folder);
