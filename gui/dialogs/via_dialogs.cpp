/*
 * Builds the window that the via create and via modify dialogs share and passes its events to a
 * form object, which holds the values and decides what is valid. Typed text goes into the form at
 * once. A radio, the check box or the apply button first reads controls into the form, then calls
 * the subclass's OnChoice or OnApply, and then writes the form back, so that the controls end up
 * showing what the form made of the input.
 */
#include "gui/dialogs/via_dialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "forms/dialog_services.h"
#include "forms/wiring_forms.h"
#include "gui/dialogs/dialog_rows.h"

using namespace via_ids;

// The form is a member of the derived class and is not constructed yet while this runs. Only its
// reference may be stored here; the handlers bound below use it later.
ViaDialogBase::ViaDialogBase(wxWindow* parent, const char* captionKey, const char* applyKey, ViaFormBase& form,
                             DialogServices& services)
    : EditDialog(parent, captionKey), form_(form), services_(services), binder_(*this) {
  auto* all = new wxBoxSizer(wxVERTICAL);
  AddOutlineGroup(this, all, kSizeX, kSizeY);

  wxStaticBoxSizer* type = AddGroup(this, all, "$0020");
  wxWindow* box = type->GetStaticBox();
  auto* radios = new wxBoxSizer(wxHORIZONTAL);
  radios->Add(new wxRadioButton(box, kThroughHole, "$THRHOLE", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0, wxALL,
              FromDIP(4));
  radios->Add(new wxRadioButton(box, kInterstitial, "IVH"), 0, wxALL, FromDIP(4));
  type->Add(radios);

  wxStaticBoxSizer* layers = AddGroup(this, all, "$CNNLAYER");
  box = layers->GetStaticBox();
  auto* range = new wxBoxSizer(wxHORIZONTAL);
  range->Add(new wxStaticText(box, wxID_ANY, "$FROM1"), 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(4));
  range->Add(new wxChoice(box, kFrom), 1, wxALL, FromDIP(4));
  range->Add(new wxStaticText(box, wxID_ANY, "$TO1"), 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(4));
  range->Add(new wxChoice(box, kTo), 1, wxALL, FromDIP(4));
  layers->Add(range, 0, wxEXPAND);

  wxStaticBoxSizer* vias = AddGroup(this, all, "$VIANUM");
  auto* counts = NewFieldGrid(vias->GetStaticBox());
  AddEditRow(vias->GetStaticBox(), counts, "$XDIREC", kCountX);
  AddEditRow(vias->GetStaticBox(), counts, "$YDIREC", kCountY);
  vias->Add(counts, 0, wxEXPAND | wxALL, FromDIP(4));

  auto* via = NewFieldGrid(this);
  AddEditRow(this, via, "$VIADIA", kDiameter, "mm");
  AddEditRow(this, via, "$PLATETHICKVIA", kPlating, "μm");
  all->Add(via, 0, wxEXPAND | wxALL, FromDIP(6));
  all->Add(new wxCheckBox(this, kFilled, "$FILDVIA"), 0, wxALL, FromDIP(6));

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  auto* apply = new wxButton(this, kApply, applyKey);
  apply->SetDefault();  // Return in a field presses Create or Apply
  buttons->Add(apply, 0, wxALL, FromDIP(4));
  buttons->Add(new wxButton(this, kClose, "$CLOSE2"), 0, wxALL, FromDIP(4));
  SetSizer(all);
  FinishControls(buttons);

  // Counts, diameter and plating are the via values as soon as they are typed.
  Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
    // Refill changes the same text fields. Without this test its own writing would be taken for
    // the user's typing.
    if (binder_.Writing()) return;
    binder_.Read(e.GetId(), form_.form);
    form_.OnValueEdited(e.GetId(), services_.doc());
  });
  const auto choice = [this](wxCommandEvent& e) {
    // All three are read whichever was clicked, because choosing one radio clears the other and
    // the form has to learn both values.
    for (int id : {kThroughHole, kInterstitial, kFilled}) binder_.Read(id, form_.form);
    OnChoice(e.GetId());
    Refill();
  };
  Bind(wxEVT_RADIOBUTTON, choice, kThroughHole);
  Bind(wxEVT_RADIOBUTTON, choice, kInterstitial);
  Bind(wxEVT_CHECKBOX, choice, kFilled);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        binder_.ReadAll(form_.form);
        OnApply();
        Refill();
        // Comes after Refill, which rewrites the text that is to be selected.
        FocusRefusedField();
      },
      kApply);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnCloseRequest(); }, kClose);
}

// Asks the form again which field it refuses; when it refuses none, the focus stays where it is.
void ViaDialogBase::FocusRefusedField() {
  if (const auto refused = form_.CheckFields()) FocusField(*this, refused->field);
}

// The window is hidden, not destroyed, so the dialog keeps its form and can be shown again.
void ViaDialogBase::OnCloseRequest() {
  services_.SetMouseMode(mouse_modes::kSelect);
  services_.Commit(Change::Display);
  Hide();
}

CDialogBeerNew::CDialogBeerNew(wxWindow* parent, DialogServices& services)
    : ViaDialogBase(parent, "$VIA", "$CREATE", create_, services) {}

// The controls are filled before the window appears, so that old values are not seen.
void CDialogBeerNew::ShowFilled() {
  create_.Fill(services_.doc());
  Refill();
  Show();
  Raise();
}

void CDialogBeerNew::OnApply() { create_.Create(services_.doc(), services_); }

void CDialogBeerNew::OnChoice(int id) {
  if (id == kFilled) create_.ApplyEnableRule();
  else create_.OnTypeChosen();
}

CDialogBeerProp::CDialogBeerProp(wxWindow* parent, DialogServices& services)
    : ViaDialogBase(parent, "$VIA2", "$APPLY", modify_, services) {}

// A null block is allowed: the form then fills itself from the document.
void CDialogBeerProp::ShowFor(const CPartObj_Beer* block) {
  if (block) modify_.Show(*block, services_.doc());
  else modify_.Fill(services_.doc());
  Refill();
  Show();
  Raise();
}

// Takes the values anew without showing or raising the window.
void CDialogBeerProp::Refresh() {
  modify_.Fill(services_.doc());
  Refill();
}

void CDialogBeerProp::OnApply() { modify_.Apply(services_.doc(), services_); }

void CDialogBeerProp::OnChoice(int id) {
  // A type radio changes only which controls are enabled here; the block itself changes with
  // Apply.
  if (id != kFilled) {
    modify_.ApplyEnableRule();
    return;
  }
  // Filled applies every field at once.
  binder_.ReadAll(modify_.form);
  modify_.Apply(services_.doc(), services_);
  FocusRefusedField();
}
