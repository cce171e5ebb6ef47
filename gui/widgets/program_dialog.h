#pragma once
// The dialogs of the program. Under a window manager wx holds the first showing of a
// window back until the manager has said how wide its frame around the window is, and
// then takes that frame out of the window's inside, keeping the outer size it guessed:
// the controls, fitted to the inside, are laid out for a moment below their least size
// (a button 9 pixels high), and the toolkit complains of it on standard error. A dialog
// of the program is shown at once at its size instead; the frame the manager adds comes
// around the inside.
#include <wx/dialog.h>

class ProgramDialog : public wxDialog {
 public:
  ProgramDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);

 protected:
  // The inside the dialog was sized to: its controls are not laid out in less.
  void KeepRoom(const wxSize& client) { room_ = client; }
  // Widens a dialog of few controls so that the window manager's title bar shows the
  // whole (translated) title beside its buttons.
  void WidenForTitle();

 private:
  // Moves a shown dialog that reaches beyond the work area back into it.
  void KeepOnScreen();

  wxSize room_;
};
