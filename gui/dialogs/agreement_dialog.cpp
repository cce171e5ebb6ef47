/*
 * Builds the agreement as an HTML page above a tick box with its statement, and a row with OK and
 * Cancel. When the user has to accept, the tick box drives OK: it is enabled only while the box is
 * ticked. Read-only, the box is ticked and locked and OK is the one button shown.
 * ShowEndUserAgreement runs the dialog modally and reduces the outcome to a bool.
 */
#include "gui/dialogs/agreement_dialog.h"

#include <wx/html/htmlwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "gui/widgets/translate_window.h"
#include "shell/language_table.h"
#include "resources/resources.h"

namespace {

// Links of the page open in the desktop's browser.
class AgreementPage : public wxHtmlWindow {
 public:
  explicit AgreementPage(wxWindow* parent)
      : wxHtmlWindow(parent, EndUserAgreementDialog::kPageId, wxDefaultPosition, wxSize(560, 360)) {}

 protected:
  // The base class is not called, so a click never replaces the agreement in this window with the
  // linked page.
  void OnLinkClicked(const wxHtmlLinkInfo& link) override { wxLaunchDefaultBrowser(link.GetHref()); }
};

}  // namespace

EndUserAgreementDialog::EndUserAgreementDialog(wxWindow* parent, bool readOnly, int language)
    : ProgramDialog(parent, wxID_ANY, wxString::FromUTF8(BuiltInText("$EULATITLE", language))) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  auto* page = new AgreementPage(this);
  // The page is shown from memory: no file is written for it.
  const std::string_view html = FindResource(BuiltInText("$EULAPAGE", language));
  // The length is passed along because a string_view need not end in a null character.
  page->SetPage(wxString::FromUTF8(html.data(), html.size()));
  sizer->Add(page, 1, wxALL | wxEXPAND, 8);

  auto* group = new wxStaticBoxSizer(wxVERTICAL, this);
  accept_ = new wxCheckBox(group->GetStaticBox(), kAcceptId, wxEmptyString);
  // The agreement runs before the interface language is set: its texts are asked of
  // the table in the language it is given.
  auto* statement =
      new wxStaticText(group->GetStaticBox(), kStatementId, wxString::FromUTF8(BuiltInText("$EULAACCEPT", language)));
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(accept_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  row->Add(statement, 0, wxALIGN_CENTER_VERTICAL);
  group->Add(row, 0, wxALL, 4);
  sizer->Add(group, 0, wxLEFT | wxRIGHT | wxEXPAND, 8);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  ok_ = new wxButton(this, wxID_OK, wxString::FromUTF8(BuiltInText("$OK", language)));
  ok_->SetDefault();
  cancel_ = new wxButton(this, wxID_CANCEL, wxString::FromUTF8(BuiltInText("$CANCEL", language)));

  buttons->Add(ok_, 0, wxALL, 4);
  buttons->Add(cancel_, 0, wxALL, 4);
  sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);

  // SetValue sends no checkbox event, so the handler bound below does not run for it and OK's
  // first state has to be set here as well.
  accept_->SetValue(readOnly);
  accept_->Enable(!readOnly);
  ok_->Enable(readOnly);
  cancel_->Show(!readOnly);
  accept_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ok_->Enable(accept_->GetValue()); });

  SetSizerAndFit(sizer);
  TranslateWindow(this);
  CentreOnScreen();
}

bool ShowEndUserAgreement(wxWindow* parent, bool readOnly, int language) {
  EndUserAgreementDialog dialog(parent, readOnly, language);
  // Every other way of closing, Cancel included, counts as not accepted.
  return dialog.ShowModal() == wxID_OK;
}
