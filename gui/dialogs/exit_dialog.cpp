/*
 * Asks, before the program ends, what to do with the work folder and hands the answer back through
 * public fields. The three answer buttons and the close box all lead to Finish, which stores the
 * choice before it ends the modal loop, so a caller reads exitChoice and dontAskAgain once
 * ShowModal has returned. The open button is the exception: it launches the folder and leaves the
 * dialog up.
 */
#include "gui/dialogs/exit_dialog.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "gui/widgets/translate_window.h"

CDialogEnd::CDialogEnd(wxWindow* parent, const std::string& workFolder, bool dontAskAgainIn)
    : ProgramDialog(parent, wxID_ANY, "$ENDDLG_VLF"), workFolder_(workFolder) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(this, wxID_ANY, "$ENDDLG_MSG"), 0, wxALL, 8);
  auto* folder = new wxTextCtrl(this, kFolderId, wxString::FromUTF8(workFolder), wxDefaultPosition, wxSize(420, -1),
                                wxTE_READONLY);
  sizer->Add(folder, 0, wxLEFT | wxRIGHT | wxEXPAND, 8);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  for (const auto& [id, key] : {std::pair{kOpenId, "$ENDDLG_OPN"},
                                {kDeleteId, "$ENDDLG_DEL"},
                                {kKeepId, "$ENDDLG_KEP"},
                                {kCancelId, "$CANCEL"}}) {
    buttons->Add(new wxButton(this, id, key), 0, wxALL, 4);
  }
  sizer->Add(buttons, 0, wxALL, 4);
  dontAsk_ = new wxCheckBox(this, kDontAskId, "$ENDDLG_NLN");
  dontAsk_->SetValue(dontAskAgainIn);
  sizer->Add(dontAsk_, 0, wxALL, 8);
  SetSizerAndFit(sizer);
  TranslateWindow(this);
  // Escape cancels the exit, as the Cancel button does; Return exits keeping the
  // folder, the answer that deletes nothing.
  SetEscapeId(kCancelId);
  auto* keep = static_cast<wxButton*>(FindWindow(kKeepId));
  keep->SetDefault();
  keep->SetFocus();

  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OpenWorkFolder(workFolder_); }, kOpenId);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(ExitChoice::Delete); }, kDeleteId);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(ExitChoice::Keep); }, kKeepId);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(ExitChoice::Cancel); }, kCancelId);
  // The event is not skipped, so the close box ends the modal loop through Finish exactly as
  // Cancel does.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Finish(ExitChoice::Cancel); });
}

void CDialogEnd::Finish(ExitChoice choice) {
  exitChoice = choice;
  // On Cancel the box is not read and dontAskAgain stays as it was, so its value counts only
  // together with wxID_OK.
  if (choice != ExitChoice::Cancel) dontAskAgain = dontAsk_->GetValue();
  // Delete and Keep both end with wxID_OK; exitChoice tells them apart. EndModal needs the dialog
  // to have been opened with ShowModal.
  EndModal(choice == ExitChoice::Cancel ? wxID_CANCEL : wxID_OK);
}

void OpenWorkFolder(const std::string& folder) {
  if (folder.empty()) return;
  wxLaunchDefaultApplication(wxString::FromUTF8(folder));
}
