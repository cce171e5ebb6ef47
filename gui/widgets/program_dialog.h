#pragma once
// The dialogs of the program. Under a window manager wx holds the first showing of a
// window back until the manager has said how wide its frame around the window is, and
// then takes that frame out of the window's inside, keeping the outer size it guessed:
// the controls, fitted to the inside, are laid out for a moment below their least size
// (a button 9 pixels high), and the toolkit complains of it on standard error. A dialog
// of the program is shown at once at its size instead; the frame the manager adds comes
// around the inside.
#include <wx/dialog.h>

#include <optional>

class ProgramDialog : public wxDialog {
 public:
  ProgramDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);

  // A dialog shown again at the place the program asked for the last time comes back
  // where it came up then, whatever place the window manager picks for it this time.
  bool Show(bool show = true) override;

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
  std::optional<wxPoint> asked_;   // where the program put it as it last showed it
  std::optional<wxPoint> cameUp_;  // where it stood when it was last hidden
};
