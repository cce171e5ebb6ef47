/*
 * Moves values between a FormState and live wx controls, choosing how to access each one by its
 * actual class through dynamic_cast. Write pushes item lists, texts, selections, checks and
 * control states in that order and touches only what differs; Read and ReadAll take the values
 * back. A control of a class that a helper does not handle is passed over silently.
 */
#include "gui/dialogs/form_binder.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "forms/fill_guard.h"

namespace {

wxString BinderText(const std::string& text) { return wxString::FromUTF8(text); }

void WriteText(wxWindow* window, const std::string& text) {
  const wxString value = BinderText(text);
  if (auto* edit = dynamic_cast<wxTextCtrl*>(window)) {
    // ChangeValue sends no text event, unlike SetValue; the comparison also keeps the caret and
    // the user's marking in an edit that already agrees.
    if (edit->GetValue() != value) edit->ChangeValue(value);
  } else if (auto* combo = dynamic_cast<wxComboBox*>(window)) {
    if (combo->GetValue() != value) combo->ChangeValue(value);
  } else if (dynamic_cast<wxStaticText*>(window) || dynamic_cast<wxButton*>(window) ||
             dynamic_cast<wxCheckBox*>(window) || dynamic_cast<wxRadioButton*>(window)) {
    if (window->GetLabel() != value) window->SetLabel(value);
  }
}

// Compares count and texts first, since clearing a list drops its selection; an unchanged list is
// left alone.
void WriteItems(wxWindow* window, const std::vector<std::string>& items) {
  auto* list = dynamic_cast<wxItemContainer*>(window);
  if (!list) return;
  bool same = list->GetCount() == items.size();
  for (unsigned i = 0; same && i < items.size(); ++i) same = list->GetString(i) == BinderText(items[i]);
  if (same) return;
  list->Clear();
  for (const auto& item : items) list->Append(BinderText(item));
}

void WriteSelection(wxWindow* window, int index) {
  if (auto* list = dynamic_cast<wxItemContainer*>(window)) {
    // An index outside the list becomes "nothing selected": with three items, 2 stays 2, while 3
    // and -1 both give wxNOT_FOUND.
    const int wanted = index >= 0 && index < static_cast<int>(list->GetCount()) ? index : wxNOT_FOUND;
    if (list->GetSelection() != wanted) list->SetSelection(wanted);
  }
}

}  // namespace

void FormBinder::Write(const FormState& form) {
  FillGuard guard(writing_);
  // Lists go first, because a selection can only be set among items that are already there and
  // refilling a list would lose it.
  for (const auto& [id, items] : form.ItemLists())
    if (wxWindow* w = root_.FindWindow(id)) WriteItems(w, items);
  for (const auto& [id, field] : form.Fields())
    if (wxWindow* w = root_.FindWindow(id)) WriteText(w, field.text);
  for (const auto& [id, index] : form.Selections())
    if (wxWindow* w = root_.FindWindow(id)) WriteSelection(w, index);
  for (const auto& [id, on] : form.CheckStates()) {
    wxWindow* w = root_.FindWindow(id);
    if (auto* check = dynamic_cast<wxCheckBox*>(w)) {
      if (check->GetValue() != on) check->SetValue(on);
    } else if (auto* radio = dynamic_cast<wxRadioButton*>(w)) {
      // Only "on" is written to a radio button: setting one clears the others of its group, so an
      // "off" takes effect when a sibling is set.
      if (radio->GetValue() != on && on) radio->SetValue(true);
    }
  }
  for (const auto& [id, state] : form.ControlStates()) {
    if (wxWindow* w = root_.FindWindow(id)) {
      if (w->IsEnabled() != state.enabled) w->Enable(state.enabled);
      if (w->IsShown() != state.shown) w->Show(state.shown);
    }
  }
}

void FormBinder::Read(int id, FormState& form) const {
  wxWindow* window = root_.FindWindow(id);
  if (auto* edit = dynamic_cast<wxTextCtrl*>(window)) {
    form.TypeText(id, edit->GetValue().utf8_string());
  } else if (auto* combo = dynamic_cast<wxComboBox*>(window)) {
    // A combo box is an item container too, so it is tested before the general list case below;
    // otherwise its typed text would be lost.
    form.TypeText(id, combo->GetValue().utf8_string());
    form.SetSelection(id, combo->GetSelection());
  } else if (auto* check = dynamic_cast<wxCheckBox*>(window)) {
    form.SetChecked(id, check->GetValue());
  } else if (auto* radio = dynamic_cast<wxRadioButton*>(window)) {
    form.SetChecked(id, radio->GetValue());
  } else if (auto* list = dynamic_cast<wxItemContainer*>(window)) {
    form.SetSelection(id, list->GetSelection());
  }
}

void FormBinder::ReadAll(FormState& form) const {
  // The ids are copied before any reading, because Read calls the form's setters and the loops
  // would otherwise walk containers that are being changed. A combo box listed under both fields
  // and selections is read twice from the same control.
  std::vector<int> ids;
  for (const auto& entry : form.Fields()) ids.push_back(entry.first);
  for (const auto& entry : form.CheckStates()) ids.push_back(entry.first);
  for (const auto& entry : form.Selections()) ids.push_back(entry.first);
  for (int id : ids) Read(id, form);
}
