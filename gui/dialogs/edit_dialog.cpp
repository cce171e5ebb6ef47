#include "gui/dialogs/edit_dialog.h"

#include <wx/sizer.h>

#include "gui/widgets/translate_window.h"

CEditDialog::CEditDialog(wxWindow* parent, const std::string& captionKey)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(captionKey), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE) {
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
    if (event.CanVeto()) {
      event.Veto();
      OnCloseRequest();
    } else {
      event.Skip();  // the frame is going: let the dialog be destroyed with it
    }
  });
  // Escape sends wxID_CANCEL; a modeless dialog hides instead of ending a modal loop.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCloseRequest(); }, wxID_CANCEL);
}

void CEditDialog::FinishControls() {
  TranslateWindow(this);
  if (GetSizer()) GetSizer()->SetSizeHints(this);
}
