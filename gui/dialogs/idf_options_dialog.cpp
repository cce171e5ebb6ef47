/*
 * Three check boxes, Load and Cancel edit the options of a board that has been read. The road
 * fills the form and the binder writes it into the controls; a clicked box goes back through the
 * form to the road before the view draws again. Load and Cancel each tell the road first, then
 * hide the dialog and call those hooks that are set.
 */
#include "gui/dialogs/idf_options_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>

#include "forms/idf_import.h"

CDialogEx_IDF::CDialogEx_IDF(wxWindow* parent, IdfImportRoad& road)
    : EditDialog(parent, "$IDFFILEDLG"), road_(road), binder_(*this) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  for (const auto& [id, key] : {std::pair<int, const char*>{idf_ids::kLoadOutline, "$0051"},
                                {idf_ids::kLoadParts, "$0106"},
                                {idf_ids::kDrillAsVias, "$0017"}}) {
    auto* check = new wxCheckBox(this, id, key);
    check->Bind(wxEVT_CHECKBOX, [this, id = id](wxCommandEvent&) { OnCheck(id); });
    column->Add(check, 0, wxALL, 6);
  }
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* load = new wxButton(this, wxID_OK, "$READ2");
  load->SetDefault();
  load->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnLoad(); });
  buttons->Add(load, 0, wxALL, 6);
  buttons->Add(new wxButton(this, wxID_CANCEL, "$CANCEL"), 0, wxALL, 6);
  column->Add(buttons, 0, wxALIGN_RIGHT);
  SetSizer(column);
  FinishControls();
}

void CDialogEx_IDF::FillOptions() {
  road_.FillOptions(form_);
  binder_.Write(form_);
}

void CDialogEx_IDF::OnCheck(int id) {
  // An event that arrives while the binder writes the controls is no choice of the user's.
  if (binder_.Writing()) return;
  binder_.Read(id, form_);
  road_.ReadOption(id, form_);
  if (redraw) redraw();
}

void CDialogEx_IDF::OnLoad() {
  road_.Load();
  Hide();
  if (redraw) redraw();
  if (afterLoad) afterLoad();
}

void CDialogEx_IDF::OnCancel() {
  road_.Cancel();
  Hide();
  // The hook sets the camera without drawing, so the redraw has to follow it.
  if (afterCancel) afterCancel();
  if (redraw) redraw();
}
