/*
 * Edits the enclosure settings through a form that stands between the controls and the board.
 * Typing changes only the form, which works out its dependent values and is written back to the
 * controls; the buttons then check the form and hand it to the document. Cancelling lets the form
 * undo what was handed over. Changes to the document end in a commit, as Settings when applied and
 * as Display for a preview or a cancel.
 */
#include "gui/dialogs/enclosure_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/dialogs/dialog_rows.h"
#include "gui/widgets/message_boxes.h"
#include "model/document.h"
#include "model/host.h"

using namespace enclosure_ids;

CDialogCCC::CDialogCCC(wxWindow* parent, Document& doc, Hooks hooks)
    : EditDialog(parent, "$0114"), doc_(doc), hooks_(std::move(hooks)), binder_(*this) {
  auto* all = new wxBoxSizer(wxVERTICAL);
  all->Add(new wxCheckBox(this, kUse, "$0115"), 0, wxALL, FromDIP(6));

  wxStaticBoxSizer* size = AddGroup(this, all, "$OUTSIZE");
  auto* sizeGrid = NewFieldGrid(size->GetStaticBox());
  AddEditRow(size->GetStaticBox(), sizeGrid, "X", kSizeX, "mm", 1128, 1129);
  AddEditRow(size->GetStaticBox(), sizeGrid, "Y", kSizeY, "mm", 1130, 1131);
  AddEditRow(size->GetStaticBox(), sizeGrid, "Z", kSizeZ, "mm", 1132, 1133);
  size->Add(sizeGrid, 0, wxEXPAND | wxALL, FromDIP(4));

  auto* wall = NewFieldGrid(this);
  AddEditRow(this, wall, "$THICK", kWallThickness, "mm", 1134, 1135);
  AddEditRow(this, wall, "$TCONDUCT", kWallConductivity, "W/(m*K)", 1136, 1137);
  all->Add(wall, 0, wxEXPAND | wxALL, FromDIP(6));

  wxStaticBoxSizer* offset = AddGroup(this, all, "$0120");
  auto* offsetGrid = NewFieldGrid(offset->GetStaticBox());
  AddEditRow(offset->GetStaticBox(), offsetGrid, "$0004", kOffsetZ, "mm", 1138, 1139);
  AddEditRow(offset->GetStaticBox(), offsetGrid, "$0008", kOffsetX, "mm", 1140, 1141);
  AddEditRow(offset->GetStaticBox(), offsetGrid, "$0009", kOffsetY, "mm", 1142, 1143);
  offset->Add(offsetGrid, 0, wxEXPAND | wxALL, FromDIP(4));

  auto* air = NewFieldGrid(this);
  AddEditRow(this, air, "$EMISSIVITY", kEmissivity, "", 1144);
  // The vent area is in square metres, as the project file keeps it and the estimate uses it.
  AddEditRow(this, air, "$0083", kVentArea, "$M2", 1145, 1146);
  AddEditRow(this, air, "$WINDVEL", kVentVelocity, "m/s", 1147, 1148);
  AddEditRow(this, air, "$0013", kOtherHeat, "W", 1704, 1705);
  AddEditRow(this, air, "$0109", kTotalHeat, "W", 1706, 1707);
  all->Add(air, 0, wxEXPAND | wxALL, FromDIP(6));
  // Closed to typing only; the binder can still write the total into it. FindWindow returns a
  // plain wxWindow, hence the cast.
  if (auto* total = FindWindow(kTotalHeat)) static_cast<wxTextCtrl*>(total)->SetEditable(false);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  // Takes up the spare width, which pushes the buttons to the right.
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, kPreview, "$PREVIEW"), 0, wxALL, FromDIP(4));
  buttons->Add(new wxButton(this, kApply, "$APPLY"), 0, wxALL, FromDIP(4));
  auto* ok = new wxButton(this, kOk, wxString::FromUTF8(TranslateText("$OK")));
  ok->SetDefault();  // Return in a field presses OK
  buttons->Add(ok, 0, wxALL, FromDIP(4));
  buttons->Add(new wxButton(this, kCancel, "$CANCEL"), 0, wxALL, FromDIP(4));
  SetSizer(all);
  FinishControls(buttons);

  const auto changed = [this](wxCommandEvent& e) {
    // Writing the form back changes the text fields, which raises wxEVT_TEXT again. Without this
    // test the handler would react to its own output.
    if (binder_.Writing()) return;
    binder_.Read(e.GetId(), form_.form);
    form_.OnChangeField();
    binder_.Write(form_.form);
  };
  // Bound without an id, so it hears every text field in the dialog, as command events travel up
  // from the controls. The field's own id then tells the binder which value to read.
  Bind(wxEVT_TEXT, changed);
  Bind(wxEVT_CHECKBOX, changed, kUse);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        if (!FieldsTaken()) return;
        form_.Preview(doc_);
        binder_.Write(form_.form);
        // A toggle: pressing Preview while the 3-D preview is on switches it off, though the
        // fields are still given to the board.
        if (hooks_.togglePreview) hooks_.togglePreview();
        doc_.Changes.Commit(Change::Display);
      },
      kPreview);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        if (!FieldsTaken()) return;
        form_.Apply(doc_);
        Applied();
      },
      kApply);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        if (!FieldsTaken()) return;
        form_.Apply(doc_);
        // Hidden and out of the preview before the commit, so listeners to the commit find the
        // dialog already closed.
        Hide();
        EndPreview();
        Applied();
      },
      kOk);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnCloseRequest(); }, kCancel);
}

// Fills the controls but does not show the dialog; the caller does that next.
void CDialogCCC::Open() {
  form_.Open(doc_);
  binder_.Write(form_.form);
}

void CDialogCCC::UpdateControls() {
  form_.Fill(doc_);
  binder_.Write(form_.form);
}

// Cancel and the close box both come here. The form goes back first, so that Refresh writes the
// restored values and redraws the board from them.
void CDialogCCC::OnCloseRequest() {
  form_.Cancel(doc_);
  Hide();
  EndPreview();
  Refresh();
}

// Reads all controls again before checking, and stops at a refusal before the board is touched.
// The focus is set after the message box has closed, since the box holds it while open.
bool CDialogCCC::FieldsTaken() {
  binder_.ReadAll(form_.form);
  const auto refused = form_.CheckFields();
  if (!refused) return true;
  ShowMessageBox(refused->message.Text());
  FocusField(*this, refused->field);
  return false;
}

void CDialogCCC::Applied() {
  binder_.Write(form_.form);
  // Like any edit: an undo step, and in result mode a calculation.
  doc_.Changes.Commit(Change::Settings);
}

// Hides wxWindow's repaint method of the same name within this class; this one rewrites the
// controls and has the views redraw.
void CDialogCCC::Refresh() {
  binder_.Write(form_.form);
  doc_.Changes.Commit(Change::Display);
}

void CDialogCCC::EndPreview() {
  // The hook only toggles, so the state is asked first; otherwise closing with the preview off
  // would turn it on. Empty hooks are skipped, as calling an empty std::function throws.
  if (hooks_.previewOn && hooks_.previewOn() && hooks_.togglePreview) hooks_.togglePreview();
}
