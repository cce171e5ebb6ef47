/*
 * Asks whether to save before closing, and separately lets the user pick the file to save to. The
 * buttons record their choice in a member and end the modal loop; Ask resets that member, shows
 * the dialog and returns what was recorded. Backing out is an ordinary result in both: Cancel from
 * the question, an empty path from the file chooser.
 */
#include "gui/app/close_question.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "gui/widgets/translate_window.h"
#include "model/host.h"

CloseQuestion::CloseQuestion(wxWindow* parent) : ProgramDialog(parent, wxID_ANY, "KALVO") {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(this, wxID_ANY, "$SAVEBEFORECLOSE"), 0, wxALL, FromDIP(12));
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  for (const auto& [id, key, answer] : {std::tuple{kSaveId, "$SAVEPROJECT", SaveAnswer::Save},
                                        {kDontSaveId, "$DONTSAVE", SaveAnswer::DontSave},
                                        {kCancelId, "$CANCEL", SaveAnswer::Cancel}}) {
    buttons->Add(new wxButton(this, id, key), 0, wxALL, FromDIP(4));
    Bind(
        wxEVT_BUTTON,
        [this, answer = answer](wxCommandEvent&) {
          // All three buttons end the dialog with the same code, so answer_ alone tells them
          // apart.
          answer_ = answer;
          EndModal(wxID_OK);
        },
        id);
  }
  sizer->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(6));
  // Translation comes before fitting, so the dialog is measured with the words it will show rather
  // than with the keys.
  TranslateWindow(this);
  SetSizerAndFit(sizer);
  SetEscapeId(kCancelId);
  SetAffirmativeId(kSaveId);
  // Return saves: the answer that loses nothing.
  static_cast<wxButton*>(FindWindow(kSaveId))->SetDefault();
  FindWindow(kSaveId)->SetFocus();
}

SaveAnswer CloseQuestion::Ask() {
  // A dialog dismissed without one of the button handlers running then reads as Cancel, and an
  // answer from an earlier call cannot linger.
  answer_ = SaveAnswer::Cancel;
  CentreOnParent();
  ShowModal();
  return answer_;
}

std::string ChooseProjectFileToSave(wxWindow* parent, const std::string& title) {
  wxFileDialog ask(parent, wxString::FromUTF8(TranslateText("$SAVEPROJECTAS")), wxEmptyString,
                   wxString::FromUTF8(title + ".kalvo"), wxString::FromUTF8(TranslateText("$KALVOFILTER")),
                   wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (ask.ShowModal() != wxID_OK) return {};
  return ask.GetPath().utf8_string();
}
