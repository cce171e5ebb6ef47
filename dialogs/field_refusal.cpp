/*
 * Reports a refused field; an id without a text control gets the message alone.
 */
#include "dialogs/field_refusal.h"

#include <wx/textctrl.h>

void ShowRefusedField(wxWindow& dialog, int field, const UiMessage& message) {
  ShowUiMessage(message);
  if (auto* edit = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(field))) {
    edit->SetFocus();
    edit->SelectAll();
  }
}
