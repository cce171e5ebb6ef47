/*
 * Lays out the label, field and unit rows, titled groups and button row that dialogs share. The
 * helpers create controls under the given parent and hand them to sizers; sizes given here are in
 * DIPs, scaled by FromDIP, while AddOkCancelRow takes its border in finished pixels.
 */
#include "gui/dialogs/dialog_rows.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "model/host.h"

wxFlexGridSizer* NewFieldGrid(wxWindow* parent) {
  auto* grid = new wxFlexGridSizer(3, parent->FromDIP(4), parent->FromDIP(6));
  grid->AddGrowableCol(1);
  return grid;
}

void AddEditRow(wxWindow* parent, wxFlexGridSizer* grid, const std::string& labelKey, int editId,
                const std::string& unit, int labelId, int unitId) {
  // A negative id becomes wxID_ANY, for labels and units that nobody looks up later.
  grid->Add(new wxStaticText(parent, labelId < 0 ? wxID_ANY : labelId, wxString::FromUTF8(labelKey)), 0,
            wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxTextCtrl(parent, editId, wxEmptyString, wxDefaultPosition, parent->FromDIP(wxSize(90, -1))), 1,
            wxEXPAND);
  grid->Add(new wxStaticText(parent, unitId < 0 ? wxID_ANY : unitId, wxString::FromUTF8(unit)), 0,
            wxALIGN_CENTER_VERTICAL);
}

wxStaticBoxSizer* AddGroup(wxWindow* parent, wxSizer* into, const std::string& titleKey) {
  auto* box = new wxStaticBoxSizer(wxVERTICAL, parent, wxString::FromUTF8(titleKey));
  into->Add(box, 0, wxEXPAND | wxALL, parent->FromDIP(4));
  return box;
}

void AddOutlineGroup(wxWindow* parent, wxSizer* into, int xId, int yId, int zId) {
  wxStaticBoxSizer* outline = AddGroup(parent, into, "$OUTSIZE");
  // The controls are children of the static box itself, not of the parent, so they belong to the
  // window that frames them.
  wxWindow* box = outline->GetStaticBox();
  auto* size = NewFieldGrid(box);
  AddEditRow(box, size, "X", xId, "mm");
  AddEditRow(box, size, "Y", yId, "mm");
  if (zId != -1) AddEditRow(box, size, "$THICK", zId, "mm");
  outline->Add(size, 0, wxEXPAND | wxALL, parent->FromDIP(4));
}

void FocusField(wxWindow& dialog, int fieldId) {
  // An id that is not found, or that belongs to something other than a text field, gives null here
  // and the focus stays put.
  if (auto* field = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(fieldId))) {
    field->SetFocus();
    field->SelectAll();
  }
}

void AddOkCancelRow(wxWindow* dialog, wxSizer* all, int border) {
  auto* buttons = new wxStdDialogButtonSizer;
  auto* ok = new wxButton(dialog, wxID_OK, wxString::FromUTF8(TranslateText("$OK")));
  // Return typed in a field presses OK.
  ok->SetDefault();
  buttons->AddButton(ok);
  // This label is still a key, so TranslateWindow has to run on the dialog after this call, as
  // CDialogGeometry does.
  buttons->AddButton(new wxButton(dialog, wxID_CANCEL, "$CANCEL"));
  // Realize arranges the buttons added so far, so it comes after both.
  buttons->Realize();
  all->Add(buttons, 0, wxEXPAND | wxALL, border);
}
