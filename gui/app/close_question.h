#pragma once
// The question whether to save the board's edits before the program closes: Save,
// Don't save (close without them) or Cancel (stay). Escape and the close box cancel.

#include "gui/widgets/program_dialog.h"
#include "shell/close_save.h"

class CloseQuestion : public ProgramDialog {
 public:
  enum { kSaveId = 1091, kDontSaveId = 1092, kCancelId = 1093 };

  explicit CloseQuestion(wxWindow* parent);

  SaveAnswer Ask();

 private:
  SaveAnswer answer_ = SaveAnswer::Cancel;
};

// The file a board that was never saved goes into, chosen by the user; empty when the
// user turned the chooser down.
std::string ChooseProjectFileToSave(wxWindow* parent, const std::string& title);
