/*
 * Runs the dialogs that set what the mouse draws on the board, wiring areas or cut-outs, and the
 * dialog that modifies an existing wiring area. Each dialog passes its events to its own form
 * together with the document and the services, and then writes the form back into the controls.
 * The drawing dialogs put the board view into a drawing mode when they are shown and return it to
 * selecting when they close.
 */
#include "gui/dialogs/wiring_dialogs.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "forms/dialog_services.h"
#include "gui/dialogs/dialog_rows.h"
#include "model/document.h"

using namespace wiring_ids;

namespace {

// The "how is the area given" radios and the prompt under them.
void AddModeChoice(wxWindow* parent, wxSizer* into) {
  into->Add(new wxStaticText(parent, wxID_ANY, "$SPECIFYAREA"), 0, wxALL, parent->FromDIP(6));
  auto* radios = new wxBoxSizer(wxHORIZONTAL);
  radios->Add(new wxRadioButton(parent, kRectangle, "$0054", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0, wxALL,
              parent->FromDIP(4));
  radios->Add(new wxRadioButton(parent, kPolygon, "$0078"), 0, wxALL, parent->FromDIP(4));
  into->Add(radios, 0, wxLEFT, parent->FromDIP(10));
  // The text starts empty, so a size is given to keep room for the prompt that appears later.
  auto* prompt = new wxStaticText(parent, kPrompt, wxEmptyString, wxDefaultPosition, parent->FromDIP(wxSize(300, 40)));
  into->Add(prompt, 0, wxEXPAND | wxALL, parent->FromDIP(6));
}

// Shared by the two drawing dialogs: the view must not go on drawing once the dialog that explains
// the mode is gone. Hiding keeps the dialog for the next showing.
void CloseDrawing(DialogServices& services, wxWindow& dialog) {
  services.SetMouseMode(mouse_modes::kSelect);
  services.Commit(Change::Display);
  dialog.Hide();
}

}  // namespace

CDialogHaisenBoxNew::CDialogHaisenBoxNew(wxWindow* parent, DialogServices& services)
    : EditDialog(parent, "$WIRE"), services_(services), binder_(*this) {
  auto* all = new wxBoxSizer(wxVERTICAL);
  AddModeChoice(this, all);
  auto* rate = NewFieldGrid(this);
  AddEditRow(this, rate, "$WRPTNCVRG", kRate, "％");
  all->Add(rate, 0, wxEXPAND | wxALL, FromDIP(6));
  SetSizer(all);
  FinishControls();

  Bind(
      wxEVT_TEXT,
      [this](wxCommandEvent&) {
        // Writing the form into the controls also changes this field; only the user's typing may
        // reach OnRateEdited.
        if (binder_.Writing()) return;
        binder_.Read(kRate, create_.form);
        create_.OnRateEdited(services_.doc());
      },
      kRate);
  // A ratio that new areas cannot take is refused once the user leaves the field, so
  // that nothing is drawn with another ratio than the one shown. The box comes after
  // the click that left the field has been handled.
  FindWindow(kRate)->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
    // The text control needs the focus event for its own handling, so it is passed on in every
    // case.
    event.Skip();
    if (!create_.CheckRate()) return;
    CallAfter([this] {
      // Checked a second time because the click that left the field has been handled by now: it
      // may have closed the dialog, or the ratio may have been changed, and then no message is
      // due.
      const auto refused = create_.CheckRate();
      if (!refused || !IsShown()) return;
      services_.ShowMessage(refused->message);
      FocusField(*this, refused->field);
    });
  });
  for (int id : {kRectangle, kPolygon}) {
    Bind(
        wxEVT_RADIOBUTTON,
        [this, id](wxCommandEvent&) {
          // The form gets true for polygon and false for rectangle, and is written back because
          // the choice may change what it shows.
          create_.Choose(id == kPolygon, services_.doc(), services_);
          binder_.Write(create_.form);
        },
        id);
  }
}

void CDialogHaisenBoxNew::ShowFilled() {
  // The mode is set before Fill, which is given the mode in force. A board without layers leaves
  // the mouse mode as it is.
  if (services_.doc().LayerCount() > 0) services_.SetMouseMode(mouse_modes::kWiringRectangle);
  create_.Fill(services_.doc(), services_.MouseMode());
  binder_.Write(create_.form);
  Show();
  Raise();
}

void CDialogHaisenBoxNew::OnCloseRequest() { CloseDrawing(services_, *this); }

CDialogHaisenBoxProp::CDialogHaisenBoxProp(wxWindow* parent, DialogServices& services)
    : EditDialog(parent, "$WIRE2"), services_(services), binder_(*this) {
  auto* all = new wxBoxSizer(wxVERTICAL);
  auto* name = NewFieldGrid(this);
  AddEditRow(this, name, "$WIRE3", kName);
  all->Add(name, 0, wxEXPAND | wxALL, FromDIP(6));
  AddOutlineGroup(this, all, kSizeX, kSizeY, kSizeZ);
  auto* rate = NewFieldGrid(this);
  AddEditRow(this, rate, "$WRPTNCVRG", kRate, "％");
  all->Add(rate, 0, wxEXPAND | wxALL, FromDIP(6));
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  auto* apply = new wxButton(this, kApply, "$APPLY");
  apply->SetDefault();  // Return in a field presses Apply
  buttons->Add(apply, 0, wxALL, FromDIP(4));
  buttons->Add(new wxButton(this, kClose, "$CLOSE2"), 0, wxALL, FromDIP(4));
  SetSizer(all);
  FinishControls(buttons);
  // The name and the Z size are for reading only; the user can select their text but not type in
  // them.
  for (int id : {kName, kSizeZ}) static_cast<wxTextCtrl*>(FindWindow(id))->SetEditable(false);

  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        binder_.ReadAll(modify_.form);
        const bool applied = modify_.Apply(services_.doc(), services_);
        // Written back whether or not Apply succeeded, so the controls match the form. The name
        // depends on the ratio and may have grown, hence the new fit.
        binder_.Write(modify_.form);
        FitNameField();
        // The fields are checked again only after a refusal, to find the one that gets the focus.
        if (const auto refused = applied ? std::nullopt : modify_.CheckFields()) FocusField(*this, refused->field);
      },
      kApply);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnCloseRequest(); }, kClose);
}

void CDialogHaisenBoxProp::ShowFor(const CPartObj_HaisenBox* area) {
  // With no area given the form fills itself from the document.
  if (area) modify_.Show(*area, services_.doc());
  else modify_.Fill(services_.doc());
  binder_.Write(modify_.form);
  Show();
  // Must follow Show, since FitNameField returns at once while the dialog is hidden.
  FitNameField();
  Raise();
}

void CDialogHaisenBoxProp::Refresh() {
  modify_.Fill(services_.doc());
  binder_.Write(modify_.form);
  FitNameField();
}

void CDialogHaisenBoxProp::FitNameField() {
  // The name is made from the area's ratio, number and layer and is longer than the
  // other fields: the field grows to show it whole, the dialog keeping its right edge.
  // Measured while shown, where the field's frame is known.
  if (!IsShown()) return;
  auto* name = static_cast<wxTextCtrl*>(FindWindow(kName));
  // The width of the text alone is turned into that of the whole control, its borders included.
  const int needed = name->GetSizeFromTextSize(name->GetTextExtent(name->GetValue()).x).x;
  // The field grows but does not shrink: a shorter name later keeps the wider field.
  if (needed <= name->GetSize().x) return;
  const int right = GetRect().GetRight();
  name->SetMinSize(wxSize(needed, -1));
  // Resizes the dialog to the sizer's new minimum, which the new width read in the Move below
  // depends on.
  GetSizer()->SetSizeHints(this);
  Layout();
  // GetRight is the last column inside the window, hence the 1. A dialog at x 100 and 300 wide has
  // its right at 399; grown to 360 it moves to 399 + 1 - 360 = 40 and ends at 399 again.
  Move(right + 1 - GetSize().x, GetPosition().y);
}

CDialogMat0New::CDialogMat0New(wxWindow* parent, DialogServices& services)
    : EditDialog(parent, "$AWIRE"), services_(services), binder_(*this) {
  auto* all = new wxBoxSizer(wxVERTICAL);
  AddModeChoice(this, all);
  all->Add(new wxButton(this, kResetPolygon, "$RESETPOL"), 0, wxALL, FromDIP(6));
  SetSizer(all);
  FinishControls();

  for (int id : {kRectangle, kPolygon}) {
    Bind(
        wxEVT_RADIOBUTTON,
        [this, id](wxCommandEvent&) {
          cutout_.Choose(id == kPolygon, services_.doc(), services_);
          binder_.Write(cutout_.form);
        },
        id);
  }
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { cutout_.ResetPolygon(services_.doc(), services_); }, kResetPolygon);
}

void CDialogMat0New::ShowFilled() {
  if (services_.doc().LayerCount() > 0) services_.SetMouseMode(mouse_modes::kCutoutRectangle);
  Refresh();
  Show();
  Raise();
}

void CDialogMat0New::Refresh() {
  // The form is filled for the mouse mode in force, so ShowFilled sets the mode before it calls
  // this.
  cutout_.Fill(services_.doc(), services_.MouseMode());
  binder_.Write(cutout_.form);
}

void CDialogMat0New::OnCloseRequest() { CloseDrawing(services_, *this); }
