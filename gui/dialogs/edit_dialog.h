#pragma once
// The base of the modeless object edit dialogs: made once, hidden, by the main frame;
// shown and filled by a command or the board view; hidden again, never destroyed, by
// its close box, Escape or its own buttons. Control ids are the numbers the dialog's
// logic uses (an enum per dialog in forms/), so the form binder finds them.
//
// A subclass makes its controls with language keys as texts ("$VIA"), lays them out in
// sizers and calls FinishControls(), which translates the keys and sizes the dialog.
// It keeps its object as an ObjectRef (forms/object_ref.h) and resolves it on
// every use.
#include <wx/dialog.h>

#include <string>

class CEditDialog : public wxDialog {
 public:
  // `captionKey`: the language key of the title.
  CEditDialog(wxWindow* parent, const std::string& captionKey);

 protected:
  // Translates the dialog's language keys and fits it to its sizer.
  void FinishControls();
  // The user asked to close the dialog; hides it unless a subclass does more.
  virtual void OnCloseRequest() { Hide(); }
};
