#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "forms/library_register.h"
#include "gui/dialogs/library_windows.h"
#include "gui/widgets/message_boxes.h"
#include "gui/widgets/window_services.h"
#include "model/host.h"
#include "shell/calculation_trigger.h"

namespace ids = library_ids;

CDialogPropRegist::CDialogPropRegist(wxWindow* parent, WindowServices& frame, CDialogPropLibrary& page)
    : ProgramDialog(parent, wxID_ANY, LibraryText("$0085"), wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      frame_(frame),
      page_(page) {
  const int gap = FromDIP(4);
  auto* all = new wxBoxSizer(wxVERTICAL);
  all->Add(new wxStaticText(this, wxID_ANY, LibraryText("$REGOBJ")), 0, wxLEFT | wxRIGHT | wxTOP, gap);
  list_ = new wxTextCtrl(this, ids::kObjectList, "", wxDefaultPosition, FromDIP(wxSize(260, 160)),
                         wxTE_MULTILINE | wxTE_READONLY);
  all->Add(list_, 1, wxEXPAND | wxALL, gap);
  auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
  nameRow->Add(new wxStaticText(this, wxID_ANY, LibraryText("$0128")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
  name_ = new wxTextCtrl(this, ids::kEntryName, "");
  nameRow->Add(name_, 1);
  all->Add(nameRow, 0, wxEXPAND | wxALL, gap);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  auto* ok = new wxButton(this, ids::kOk, wxString::FromUTF8(TranslateText("$OK")));
  ok->SetDefault();  // Return in the name presses OK
  buttons->Add(ok, 0, wxRIGHT, gap);
  buttons->Add(new wxButton(this, ids::kCancel, LibraryText("$CANCEL")));
  all->Add(buttons, 0, wxEXPAND | wxALL, gap);
  SetSizerAndFit(all);
  // Escape cancels, as the Cancel button does (the toolkit looks for a button of its own id).
  SetEscapeId(ids::kCancel);
  name_->ChangeValue(wxString::FromUTF8(TranslateText("$UNTITLED")));
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnRegister(); }, ids::kOk);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { Hide(); }, ids::kCancel);
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Hide(); });
}

void CDialogPropRegist::ListSelectedParts() {
  names_ = SelectedObjectNames(frame_.document());
  std::string text;
  for (const std::string& name : names_) text += name + "\n";
  list_->ChangeValue(wxString::FromUTF8(text));
  UpdateName();
}

void CDialogPropRegist::UpdateName() {
  const std::string unique = MakeUniqueItemName(name_->GetValue().utf8_string(), page_.nodes());
  name_->ChangeValue(wxString::FromUTF8(unique));
}

void CDialogPropRegist::OnRegister() {
  // A name that cannot be used, a kept item or a failure leaves the dialog open with
  // what the user typed; each says why.
  Messages messages;
  // The item's material entries are those of the solver input of the board as it is.
  frame_.calculationTrigger().GridNow();
  const RegisterOutcome outcome = RegisterLibraryItem(frame_.document(), page_.LibraryFolder(),
                                                      name_->GetValue().utf8_string(), messages, YesNoBoxes());
  ShowMessages(messages);
  if (outcome != RegisterOutcome::Registered) return;
  page_.Refresh();
  Hide();
}
