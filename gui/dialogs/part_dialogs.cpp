/*
 * Builds the dialogs that create, change and copy parts, and the modal choice of a rotation. In
 * each, a binder moves values between the controls and a form object by control id, and the form
 * does the checking and the work. A button handler therefore reads the controls into the form
 * first, then calls the form, and on a refusal puts the focus on the field that CheckFields names.
 * The part and copy dialogs are hidden and shown again, so they are filled at each opening; the
 * rotation dialog runs once and returns its answer.
 */
#include "gui/dialogs/part_dialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/widgets/translate_window.h"
#include "forms/dialog_services.h"
#include "gui/dialogs/dialog_rows.h"
#include "model/document.h"
#include "model/host.h"

using namespace part_ids;

namespace {

// Create or Apply, and Close, at the bottom right; Return in a field presses the first.
wxSizer* ButtonRow(wxWindow* parent, int applyId, const char* applyKey, int closeId, const char* closeKey) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->AddStretchSpacer();
  auto* apply = new wxButton(parent, applyId, applyKey);
  apply->SetDefault();
  row->Add(apply, 0, wxALL, parent->FromDIP(4));
  row->Add(new wxButton(parent, closeId, closeKey), 0, wxALL, parent->FromDIP(4));
  return row;
}

}  // namespace

// Lays out the controls shared by the create and the change dialog. The form is a member of the
// derived dialog and is not yet constructed while this runs, so the constructor may only keep the
// reference; the handlers bound here use it later, and the fields are first filled when the dialog
// is shown.
PartDialogBase::PartDialogBase(wxWindow* parent, const char* captionKey, const char* applyKey, PartFormBase& form,
                               DialogServices& services)
    : EditDialog(parent, captionKey), form_(form), services_(services), binder_(*this) {
  auto* all = new wxBoxSizer(wxVERTICAL);
  auto* names = NewFieldGrid(this);
  AddEditRow(this, names, "$PTNAME", kName);
  AddEditRow(this, names, "$PTProductName", kModelNumber);
  all->Add(names, 0, wxEXPAND | wxALL, FromDIP(6));

  AddOutlineGroup(this, all, kSizeX, kSizeY, kSizeZ);

  wxStaticBoxSizer* chip = AddGroup(this, all, "$CHIP");
  chip->Add(new wxCheckBox(chip->GetStaticBox(), kUseHeat, "$HEATVAL2"), 0, wxALL, FromDIP(4));
  auto* heat = NewFieldGrid(chip->GetStaticBox());
  AddEditRow(chip->GetStaticBox(), heat, "$HEATVAL2", kHeat, "W");
  chip->Add(heat, 0, wxEXPAND | wxALL, FromDIP(4));

  wxStaticBoxSizer* model = AddGroup(this, all, "$THERMALMDL");
  // The controls of a group are children of its static box, not of the dialog, as wxWidgets
  // advises for static box sizers.
  wxWindow* box = model->GetStaticBox();
  // wxRB_GROUP starts the group and the circuit radio below joins it, so choosing one clears the
  // other. A new radio button with this flag between them would split the pair.
  model->Add(new wxRadioButton(box, kConductionModel, "$TCONDUCT", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0,
             wxALL, FromDIP(4));
  auto* conduction = NewFieldGrid(box);
  AddEditRow(box, conduction, "$TCONDUCT", kConductivity, "W/(m*K)", -1, kConductivityUnit);
  model->Add(conduction, 0, wxEXPAND | wxLEFT, FromDIP(16));
  model->Add(new wxRadioButton(box, kCircuitModel, "$AVGR2"), 0, wxALL, FromDIP(4));
  auto* circuit = NewFieldGrid(box);
  AddEditRow(box, circuit, "$THETAJT", kThetaJT, "K/W", kThetaJTLabel);
  AddEditRow(box, circuit, "$THETAJB", kThetaJB, "K/W", kThetaJBLabel);
  model->Add(circuit, 0, wxEXPAND | wxLEFT, FromDIP(16));

  wxStaticBoxSizer* others = AddGroup(this, all, "$OTHERS");
  auto* rest = NewFieldGrid(others->GetStaticBox());
  AddEditRow(others->GetStaticBox(), rest, "$EMISSIVITY", kEmissivity);
  AddEditRow(others->GetStaticBox(), rest, "$0073", kContactResistance, "K/W");
  AddEditRow(others->GetStaticBox(), rest, "$0052", kAllowableTemperature, "$DEG1");
  AddEditRow(others->GetStaticBox(), rest, "$0082", kCorrection);
  others->Add(rest, 0, wxEXPAND | wxALL, FromDIP(4));

  SetSizer(all);
  FinishControls(ButtonRow(this, kApply, applyKey, kClose, "$CLOSE2"));

  // The check box and the radios change what may be typed.
  const auto rule = [this](wxCommandEvent&) {
    // The three switches must be in the form before ApplyEnableRule judges them; Refill then shows
    // the outcome in the controls.
    for (int id : {kUseHeat, kConductionModel, kCircuitModel}) binder_.Read(id, form_.form);
    form_.ApplyEnableRule();
    Refill();
  };
  Bind(wxEVT_CHECKBOX, rule, kUseHeat);
  Bind(wxEVT_RADIOBUTTON, rule, kConductionModel);
  Bind(wxEVT_RADIOBUTTON, rule, kCircuitModel);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        // Read before OnApply, so the derived dialogs find the typed values in their form and need
        // not touch the controls.
        ReadAll();
        OnApply();
      },
      kApply);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnCloseRequest(); }, kClose);
}

CDialogPartsNew::CDialogPartsNew(wxWindow* parent, DialogServices& services)
    : PartDialogBase(parent, "$PARTS", "$CREATE", create_, services) {}

// The form is filled from the document's settings at each opening, before Refill copies it to the
// controls and the window shows.
void CDialogPartsNew::ShowFilled() {
  create_.Fill(services_.doc().Settings);
  Refill();
  Show();
  Raise();
}

// After a successful creation the fields are written back from the form. After a refusal they are
// left as typed, and the focus moves only if CheckFields names a field.
void CDialogPartsNew::OnApply() {
  if (create_.Create(services_.doc(), services_)) Refill();
  else if (const auto refused = create_.CheckFields()) FocusField(*this, refused->field);
}

CDialogPartsProp::CDialogPartsProp(wxWindow* parent, DialogServices& services)
    : PartDialogBase(parent, "$PARTS3", "$APPLY", modify_, services) {}

// With a part, the form shows that part; with null, it is filled from the document alone.
void CDialogPartsProp::ShowFor(const CPartObj_Part* part) {
  if (part) modify_.Show(*part, services_.doc());
  else modify_.Fill(services_.doc());
  Refill();
  Show();
  Raise();
}

// Does not show or raise the window, unlike ShowFor, so a hidden dialog stays hidden.
void CDialogPartsProp::Refresh() {
  modify_.Fill(services_.doc());
  Refill();
}

void CDialogPartsProp::OnApply() {
  const bool applied = modify_.Apply(services_.doc(), services_);
  // Written back whether or not Apply succeeded, and before the focus is set, so that the refused
  // field is focused last.
  Refill();
  // Without a part there is no field to correct, so the check is skipped.
  if (applied || !modify_.Part(services_.doc())) return;
  if (const auto refused = modify_.CheckFields(services_.doc())) FocusField(*this, refused->field);  // to correct
}

// copy_ is given the document once, here, whereas the create and change forms receive it with each
// call.
CDialogPartsCopy::CDialogPartsCopy(wxWindow* parent, DialogServices& services)
    : EditDialog(parent, "$COPYTRANS"), copy_(services.doc()), services_(services), binder_(*this) {
  auto* all = new wxBoxSizer(wxVERTICAL);
  wxStaticBoxSizer* distance = AddGroup(this, all, "$DISTANCE");
  auto* grid = NewFieldGrid(distance->GetStaticBox());
  AddEditRow(distance->GetStaticBox(), grid, "X", copy_ids::kDistanceX, "mm");
  AddEditRow(distance->GetStaticBox(), grid, "Y", copy_ids::kDistanceY, "mm");
  distance->Add(grid, 0, wxEXPAND | wxALL, FromDIP(4));
  auto* count = NewFieldGrid(this);
  AddEditRow(this, count, "$COPYNUM", copy_ids::kCount);
  all->Add(count, 0, wxEXPAND | wxALL, FromDIP(6));
  all->Add(new wxCheckBox(this, copy_ids::kMoveOnly, "$TRANSONLY"), 0, wxALL, FromDIP(6));
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, copy_ids::kPreview, "$PREVIEW"), 0, wxALL, FromDIP(4));
  buttons->AddStretchSpacer();
  auto* ok = new wxButton(this, copy_ids::kOk, wxString::FromUTF8(TranslateText("$OK")));
  ok->SetDefault();  // Return in a field presses OK
  buttons->Add(ok, 0, wxALL, FromDIP(4));
  buttons->Add(new wxButton(this, copy_ids::kClose, "$CANCEL"), 0, wxALL, FromDIP(4));
  SetSizer(all);
  FinishControls(buttons);

  Bind(
      wxEVT_CHECKBOX,
      [this](wxCommandEvent&) {
        binder_.Read(copy_ids::kMoveOnly, copy_.form);
        copy_.ApplyEnableRule();
        binder_.Write(copy_.form);
      },
      copy_ids::kMoveOnly);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        binder_.ReadAll(copy_.form);
        // A successful preview leaves the dialog open, so the distances and the count can still be
        // changed before OK.
        if (copy_.Preview(services_)) return;
        if (const auto refused = copy_.CheckFields()) FocusField(*this, refused->field);
      },
      copy_ids::kPreview);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        binder_.ReadAll(copy_.form);
        if (copy_.Ok(services_)) {
          // Hidden, not destroyed: the next ShowFilled uses the same window again.
          Hide();
        } else if (const auto refused = copy_.CheckFields()) {  // the dialog stays open on the field
          FocusField(*this, refused->field);
        }
      },
      copy_ids::kOk);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnCloseRequest(); }, copy_ids::kClose);
}

// The form is filled and written to the controls before the window shows, so values left from the
// last use do not appear.
void CDialogPartsCopy::ShowFilled() {
  copy_.Fill();
  binder_.Write(copy_.form);
  Show();
  Raise();
}

// The form cancels before the window hides. The OK handler hides the dialog itself and does not
// come through here, so an accepted copy is not cancelled.
void CDialogPartsCopy::OnCloseRequest() {
  copy_.Cancel(services_);
  Hide();
}

CDialogLocate::CDialogLocate(wxWindow* parent, int quarterTurns)
    : ProgramDialog(parent, wxID_ANY, "$0060"), rotation_(quarterTurns), binder_(*this) {
  auto* all = new wxBoxSizer(wxVERTICAL);
  const char* keys[4] = {"$DEG000", "$DEG090", "$DEG180", "$DEG270"};
  // The ids run on from kQuarter0 in steps of one quarter turn: k = 2 gives kQuarter0 + 2 with the
  // label "$DEG180". The four ids must stay consecutive and in the order of keys. Only k = 0
  // carries wxRB_GROUP, which makes all four one group.
  for (int k = 0; k < 4; ++k)
    all->Add(new wxRadioButton(this, rotation_ids::kQuarter0 + k, keys[k], wxDefaultPosition, wxDefaultSize,
                               k == 0 ? wxRB_GROUP : 0),
             0, wxALL, FromDIP(4));
  AddOkCancelRow(this, all, FromDIP(4));
  SetSizerAndFit(all);
  TranslateWindow(this);
  // Fitted a second time because the translated labels differ in width from the keys they replace.
  Fit();
  WidenForTitle();
  binder_.Write(rotation_.form);
}

// No value means Cancel, which callers must keep apart from 0, the answer for no rotation. The
// radios are read after ShowModal returns, while the dialog object and its controls still exist.
std::optional<int> CDialogLocate::Run() {
  if (ShowModal() != wxID_OK) return std::nullopt;
  binder_.ReadAll(rotation_.form);
  return rotation_.QuarterTurns();
}
