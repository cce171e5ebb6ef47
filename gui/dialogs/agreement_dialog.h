#pragma once
// The end-user agreement: accepted once per user before the program runs, shown
// again read-only from the Help menu.
#include <wx/button.h>
#include <wx/checkbox.h>

#include "gui/widgets/program_dialog.h"

class EndUserAgreementDialog : public ProgramDialog {
 public:
  enum { kPageId = 1701, kAcceptId = 1702, kStatementId = 1714 };

  // `language` 0 shows the Japanese statement, any other the English one.
  EndUserAgreementDialog(wxWindow* parent, bool readOnly, int language);

  wxCheckBox* acceptBox() const { return accept_; }
  wxButton* okButton() const { return ok_; }
  wxButton* cancelButton() const { return cancel_; }

 private:
  wxCheckBox* accept_;
  wxButton* ok_;
  wxButton* cancel_;
};

// Runs the dialog; true when it was closed with OK.
bool ShowEndUserAgreement(wxWindow* parent, bool readOnly, int language);
