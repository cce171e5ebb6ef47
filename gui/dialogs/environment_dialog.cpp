#include "gui/dialogs/environment_dialog.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "gui/widgets/icon_window.h"
#include "gui/dialogs/dialog_rows.h"
#include "gui/widgets/translate_window.h"
#include "gui/widgets/window_placement.h"
#include "gui/widgets/window_services.h"
#include "model/document.h"
#include "model/host.h"
#include "resources/resources.h"
#include "shell/calculation_trigger.h"
#include "gui/widgets/message_boxes.h"

using namespace environment_ids;

namespace {

// Two radios side by side in `group`, the first starting a radio group.
void AddRadioPair(wxWindow* parent, wxSizer* group, int first, const char* firstKey, int second,
                  const char* secondKey) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxRadioButton(parent, first, firstKey, wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0, wxALL, 4);
  row->Add(new wxRadioButton(parent, second, secondKey), 0, wxALL, 4);
  group->Add(row);
}

// The pictures of the two orientations side by side, each under its radio.
void AddOrientationPictures(wxWindow* parent, wxSizer* group) {
  const double dpi = parent->GetDPI().x > 0 ? parent->GetDPI().x / 96.0 : 1.0;
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  for (const auto& [id, name] : {std::pair<int, const char*>{kHorizontalPicture, "pictures/4200.bmp"},
                                 {kVerticalPicture, "pictures/4201.bmp"}}) {
    auto* picture = new CWndIcon(parent, FindResource(name), true, dpi);
    picture->SetId(id);
    picture->SetMinSize(picture->imageSize());
    row->Add(picture, 0, wxALL, 4);
  }
  group->Add(row);
}

}  // namespace

CDialogEnv::CDialogEnv(wxWindow* parent, const EnvironmentValues& values)
    : ProgramDialog(parent, wxID_ANY, "$ENVSETTING2"), form_(values), binder_(*this) {
  auto* all = new wxBoxSizer(wxVERTICAL);
  auto* ambient = NewFieldGrid(this);
  AddEditRow(this, ambient, "$ATEMP", kAmbient, "$DEG1");
  all->Add(ambient, 0, wxEXPAND | wxALL, 6);

  wxStaticBoxSizer* cooling = AddGroup(this, all, "$COOLTYPE");
  AddRadioPair(cooling->GetStaticBox(), cooling, kNatural, "$NATURALCOOL", kForced, "$FORCEDCOOL");
  auto* wind = NewFieldGrid(cooling->GetStaticBox());
  AddEditRow(cooling->GetStaticBox(), wind, "$WINDVEL", kWindVelocity, "m/s", kWindLabel, kWindUnit);
  cooling->Add(wind, 0, wxEXPAND | wxALL, 4);
  cooling->Add(new wxStaticText(cooling->GetStaticBox(), kFlowLabel, "$0112"), 0, wxALL, 4);
  AddRadioPair(cooling->GetStaticBox(), cooling, kFlowX, "$XDIREC", kFlowY, "$YDIREC");

  wxStaticBoxSizer* position = AddGroup(this, all, "$PCBDIRECTION");
  wxWindow* box = position->GetStaticBox();
  AddRadioPair(box, position, kHorizontal, "$LOCVHORZ", kVertical, "$LOCVERT");
  AddOrientationPictures(box, position);
  position->Add(new wxStaticText(box, kL1SideLabel, "$LOCVHORZ"), 0, wxALL, 4);
  AddRadioPair(box, position, kL1Top, "$L1OMOTE", kL1Bottom, "$L1URA");
  position->Add(new wxStaticText(box, kVerticalLabel, "$LOCVERT"), 0, wxALL, 4);
  AddRadioPair(box, position, kHeightX, "$HEXDIR", kHeightY, "$HEYDIR");
  AddRadioPair(box, position, kUpPositive, "$0068", kUpNegative, "$0105");

  AddOkCancelRow(this, all, 5);
  SetSizer(all);
  TranslateWindow(this);
  WriteAndFit();

  const auto changed = [this](wxCommandEvent&) {
    if (binder_.Writing()) return;
    binder_.ReadAll(form_.form);
    form_.OnControlChanged();
    WriteAndFit();
  };
  Bind(wxEVT_TEXT, changed);
  Bind(wxEVT_RADIOBUTTON, changed);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent& e) {
        binder_.ReadAll(form_.form);
        const auto refused = form_.CheckFields();
        if (!refused) {
          e.Skip();  // the dialog ends with OK
          return;
        }
        ShowMessageBox(refused->message.Text());
        FocusField(*this, refused->field);
      },
      wxID_OK);
}

void CDialogEnv::WriteAndFit() {
  binder_.Write(form_.form);
  // The room is the client area's: the title bar and the border the window manager
  // adds (unknown before the first showing) come on top of it.
  const wxSize need = GetSizer()->GetMinSize();
  SetMinClientSize(need);
  if (GetClientSize() != need) SetClientSize(need);
  Layout();
}

std::optional<EnvironmentValues> CDialogEnv::Run() {
  if (ShowModal() != wxID_OK) return std::nullopt;
  binder_.ReadAll(form_.form);
  form_.OnControlChanged();
  return form_.Values();
}

void ShowEnvironmentDialog(WindowServices& frame) {
  Document& doc = frame.document();
  std::optional<EnvironmentValues> values;
  {
    // No temperatures shown and no recalculation while the dialog is up.
    const CalculationTrigger::Suspend noRecalculation(doc);
    CDialogEnv dialog(&frame.mainWindow(), EnvironmentValuesOf(doc.Settings));
    // Over the board view, where the edit dialogs come up, clear of the button strip.
    frame.PlaceEditDialog(dialog);
    KeepProgramPlacement(dialog, dialog.GetPosition());
    values = dialog.Run();
  }
  if (!values) return;
  ApplyEnvironmentValues(doc, *values);
  // In result mode the calculation trigger follows it like any edit.
  doc.Changes.Commit(Change::Settings);
}
