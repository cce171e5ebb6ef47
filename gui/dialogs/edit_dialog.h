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
//
// The controls then live in a scrolled panel: a dialog given less height than its
// controls need (FitContent) scrolls them instead of reaching over other windows. Its
// row of buttons stays below the panel, always in sight, and the panel's scroll bar
// takes its own room beside the controls.

#include <string>

#include "gui/widgets/program_dialog.h"

class wxPanel;
class wxScrolledWindow;
class wxSizer;

class EditDialog : public ProgramDialog {
 public:
  // `captionKey`: the language key of the title.
  EditDialog(wxWindow* parent, const std::string& captionKey);

  // Sizes the dialog to its controls, at most `maxClientHeight` pixels high (with a
  // scroll bar when they need more); -1 keeps the limit given last (none at first).
  // `maxClientWidth` is the room the dialog has beside the board view, for a dialog
  // that can shape itself to it (-1: the last one given).
  void FitContent(int maxClientHeight = -1, int maxClientWidth = -1);
  // Closes the dialog as its close box does.
  void CloseAsUser() { OnCloseRequest(); }

 protected:
  // Translates the dialog's language keys, moves its controls into the scrolled
  // panel and fits the dialog to them. `buttons`, a row of the dialog's own kept out
  // of its sizer, goes under the panel.
  void FinishControls(wxSizer* buttons = nullptr);
  // The user asked to close the dialog; hides it unless a subclass does more.
  virtual void OnCloseRequest() { Hide(); }
  // The widest the dialog's inside may be; 0 when no room was given.
  int MaxClientWidth() const { return maxClientWidth_; }

 private:
  // True while the user types into a cell of one of the dialog's grids.
  bool EditingInGrid() const;
  // The keys go to the first control that takes them when the dialog is active and
  // none of its controls holds them.
  void FocusFirstControl();
  static wxWindow* FirstFocusable(wxWindow* within);

  wxScrolledWindow* content_ = nullptr;
  wxPanel* controls_ = nullptr;  // in the scrolled window, holding the controls
  wxSizer* buttons_ = nullptr;
  int maxClientHeight_ = 0;  // 0: no limit
  int maxClientWidth_ = 0;   // 0: none given
};
