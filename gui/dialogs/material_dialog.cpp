/*
 * Shows three material values in a modal dialog and returns the edited copy, with OK held back
 * until the form accepts the fields.
 */
#include "gui/dialogs/material_dialog.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/widgets/translate_window.h"
#include "forms/ui_message.h"
#include "gui/dialogs/dialog_rows.h"
#include "gui/widgets/message_boxes.h"

using namespace material_ids;

CDialogMATE::CDialogMATE(wxWindow* parent, const MaterialValues& values)
    : ProgramDialog(parent, wxID_ANY, "$MATSTNG"), form_(values), binder_(*this) {
  auto* grid = new wxFlexGridSizer(2, 6, 8);
  grid->AddGrowableCol(1);
  const std::pair<int, const char*> rows[] = {
      {kWiringConductivity, "$THCONWIR"}, {kInsulationConductivity, "$THCONZET"}, {kEmissivity, "$PCBEMISSIVITY"}};
  for (const auto& [id, key] : rows) {
    grid->Add(new wxStaticText(this, wxID_ANY, key), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxTextCtrl(this, id), 1, wxEXPAND);
  }
  auto* all = new wxBoxSizer(wxVERTICAL);
  all->Add(grid, 1, wxEXPAND | wxALL, 10);
  AddOkCancelRow(this, all, 5);
  SetSizerAndFit(all);
  // The labels were made from language keys, so the dialog is fitted again once the translated
  // texts are in place.
  TranslateWindow(this);
  Fit();
  binder_.Write(form_.form);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent& e) {
        binder_.ReadAll(form_.form);
        // On a refusal the handler returns without Skip, so the standard OK handling does not run
        // and the dialog stays open with the refused field focused.
        if (const auto refused = form_.CheckFields()) {
          ShowMessageBox(refused->message.Text());
          FocusField(*this, refused->field);
          return;
        }
        e.Skip();  // the dialog ends with OK
      },
      wxID_OK);
}

// ShowModal hides the dialog without destroying its controls, so they can still be read here.
// Cancel returns before anything is read.
std::optional<MaterialValues> CDialogMATE::Run() {
  if (ShowModal() != wxID_OK) return std::nullopt;
  for (int id : {kWiringConductivity, kInsulationConductivity, kEmissivity}) binder_.Read(id, form_.form);
  return form_.Values();
}
