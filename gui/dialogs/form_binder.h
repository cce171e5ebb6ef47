#pragma once
// Copies a FormState (forms/form_state.h) to and from the controls of a
// window, found by id among its descendants. A dialog's window half then only builds
// controls, forwards events to its logic and calls the binder:
//
//   text->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
//     if (binder_.Writing()) return;   // our own write, not the user's
//     binder_.Read(e.GetId(), logic_.form);
//     logic_.OnFieldChanged(e.GetId());
//     binder_.Write(logic_.form);
//   });
//
// Write changes only controls whose value differs from the form, so the field being
// typed in keeps its caret. Texts go to wxTextCtrl (ChangeValue), wxStaticText and
// buttons (labels) and wxComboBox; checks to wxCheckBox and wxRadioButton; item lists
// and selections to wxChoice, wxComboBox and wxListBox; control states to any window.
// Ids the form names but the window lacks are skipped.
#include "forms/form_state.h"

class wxWindow;

class FormBinder {
 public:
  explicit FormBinder(wxWindow& root) : root_(root) {}

  void Write(const FormState& form);
  // The control's value into the form: a text as typed, a check, a selection.
  void Read(int id, FormState& form) const;
  // Read for every control the form knows: fields, checks and lists.
  void ReadAll(FormState& form) const;
  // True while Write runs: events the toolkit sends for those writes are not the user's.
  bool Writing() const { return writing_ > 0; }

 private:
  wxWindow& root_;
  int writing_ = 0;
};
