#include "gui/dialogs/property_pages.h"

#include <glib-object.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/app_state.h"
#include "shell/env_settings.h"
#include "gui/dialogs/exit_dialog.h"
#include "gui/widgets/folder_picker.h"
#include "gui/widgets/translate_window.h"
#include "gui/widgets/wrapping_label.h"
#include "forms/dialog_services.h"
#include "forms/user_name.h"
#include "model/document.h"
#include "model/host.h"

namespace {

// A page is made as large as its scroll bars need: the toolkit would otherwise lay them
// out in less room before the property window gives the page its size.
wxSize PageStartSize(wxWindow* parent) { return parent->FromDIP(wxSize(200, 200)); }

// The page in its sizer, translated; it scrolls when the property window is lower.
void FinishPage(wxScrolledWindow* page, wxSizer* top) {
  page->SetSizer(top);
  TranslateWindow(page);
  page->SetScrollRate(0, page->FromDIP(8));
  // A scroll bar that shows only under the pointer hides that the page goes on below
  // the window (on a laptop's screen the Display page ends at the temperature range):
  // the page's bar always shows, and keeps its room whether the page needs it or not,
  // so that the texts wrapped to the width left beside it keep their lines.
  page->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_ALWAYS);
  if (GObjectClass* type = G_OBJECT_GET_CLASS(page->GetHandle());
      type && g_object_class_find_property(type, "overlay-scrolling"))
    g_object_set(page->GetHandle(), "overlay-scrolling", FALSE, nullptr);
  page->FitInside();
  // The toolkit measures the controls again once they are on screen: the page is laid
  // out anew when it first comes up.
  auto laidOut = std::make_shared<bool>(false);
  page->SetExtraStyle(page->GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
  page->Bind(wxEVT_IDLE, [page, laidOut](wxIdleEvent& event) {
    event.Skip();
    if (*laidOut || !page->IsShownOnScreen()) return;
    *laidOut = true;
    page->FitInside();
    page->Layout();
  });
}

// `leave` runs whenever the user leaves one of the fields.
void WhenLeaving(wxWindow& page, const std::vector<int>& ids, const std::function<void()>& leave) {
  for (int id : ids) {
    if (wxWindow* field = page.FindWindow(id)) {
      field->Bind(wxEVT_KILL_FOCUS, [leave](wxFocusEvent& event) {
        event.Skip();
        leave();
      });
    }
  }
}

// A label on a line of its own, above its field: the pages are narrow.
void AddLabel(wxWindow* page, wxSizer* into, const char* key, int id = wxID_ANY) {
  // It keeps the size the page gives it: its lines follow that width.
  auto* label = new WrappingLabel<wxStaticText>(page, id, wxString::FromUTF8(key), wxDefaultPosition, wxDefaultSize,
                                                wxST_NO_AUTORESIZE);
  into->Add(label, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, page->FromDIP(4));
}

// An edit as wide as the page; units and buttons go after it into the returned row.
wxBoxSizer* AddFieldRow(wxWindow* page, wxSizer* into, int editId) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxTextCtrl(page, editId, wxEmptyString, wxDefaultPosition, page->FromDIP(wxSize(60, -1))), 1, wxEXPAND);
  into->Add(row, 0, wxEXPAND | wxALL, page->FromDIP(2));
  return row;
}

void AddUnit(wxWindow* page, wxSizer* row, const char* key, int id = wxID_ANY) {
  row->Add(new wxStaticText(page, id, wxString::FromUTF8(key)), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, page->FromDIP(4));
}

void AddButton(wxWindow* page, wxSizer* row, int id, const char* key) {
  row->Add(new wxButton(page, id, wxString::FromUTF8(key), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT));
}

wxCheckBox* AddCheck(wxWindow* parent, wxSizer* into, int id, const char* key) {
  auto* box = new WrappingLabel<wxCheckBox>(parent, id, wxString::FromUTF8(key));
  into->Add(box, 0, wxEXPAND | wxALL, parent->FromDIP(2));
  return box;
}
wxRadioButton* AddRadio(wxWindow* parent, wxSizer* into, int id, const char* key, bool first) {
  auto* radio =
      new wxRadioButton(parent, id, wxString::FromUTF8(key), wxDefaultPosition, wxDefaultSize, first ? wxRB_GROUP : 0);
  into->Add(radio, 0, wxALL, parent->FromDIP(2));
  return radio;
}

}  // namespace

// ---- What the board's pages share ----

BoardSettingsPage::BoardSettingsPage(wxWindow* parent, Document& doc, DialogServices& services)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, PageStartSize(parent)),
      doc_(doc),
      services_(services),
      binder_(*this) {}

void BoardSettingsPage::FillFromFrame() {
  FillControls();
  UpdateEnableState();
}

// ---- Analysis page 1 ----

CDialogPropAnalysis1::CDialogPropAnalysis1(wxWindow* parent, Document& doc, DialogServices& services, AppState& app)
    : BoardSettingsPage(parent, doc, services), app_(app) {
  using namespace analysis1_ids;
  auto* top = new wxBoxSizer(wxVERTICAL);
  AddLabel(this, top, "$USERNAME");
  AddFieldRow(this, top, kUserName);
  AddLabel(this, top, "$TITLE");
  AddFieldRow(this, top, kTitle);
  AddLabel(this, top, "$WORKFOLDER");
  AddButton(this, AddFieldRow(this, top, kWorkFolder), kOpen, "$OPEN2");
  AddLabel(this, top, "$EXPCTDTMPRIS");
  AddUnit(this, AddFieldRow(this, top, kRadiationTemp), "$DEG1", kRiseUnit);
  AddLabel(this, top, "$0055");
  AddFieldRow(this, top, kCalcNum);
  AddLabel(this, top, "$MESHSIZE");
  AddUnit(this, AddFieldRow(this, top, kMeshWidth), "mm", kMeshUnit);
  AddLabel(this, top, "$SYUUSOKUHAN");
  AddFieldRow(this, top, kSyuusoku);
  AddLabel(this, top, "$SHOWDIGS", kDigitsTitle);
  AddUnit(this, AddFieldRow(this, top, kDigitTemp), "$TEMP", kDigitTempUnit);
  AddUnit(this, AddFieldRow(this, top, kDigitHeat), "$HEATVAL", kDigitHeatUnit);
  AddCheck(this, top, kGrayHalation, "$SETORGRY");
  AddCheck(this, top, kShowMsgWindow, "$DSPMSG");
  dynamic_cast<wxTextCtrl*>(FindWindow(kWorkFolder))->SetEditable(false);
  FinishPage(this, top);
  FindWindow(kDigitHeatUnit)->SetLabel(wxString::FromUTF8(GetHost().TranslateText("$HEATUNITLABEL", app_.UILanguage)));
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnControlChanged(); });
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnControlChanged(); });
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OpenWorkFolder(doc_.WorkFolder); }, kOpen);
  WhenLeaving(*this, AnalysisPage1Form::NumberIds(), [this] { ShowValuesInForce(); });
}

void CDialogPropAnalysis1::FillControls() {
  logic_.Fill(doc_.Settings, doc_.Display, app_.CalcNum, doc_.WorkFolder);
  binder_.Write(logic_.form);
}

void CDialogPropAnalysis1::OnControlChanged() {
  if (binder_.Writing()) return;
  binder_.ReadAll(logic_.form);
  const AnalysisPage1Effect effect = logic_.Apply({doc_.Settings, doc_.Display, app_.CalcNum});
  binder_.Write(logic_.form);
  if (effect.messageWindowChanged) {
    services_.SetMessagePaneShown(doc_.Settings.ShowMsgWindow != 0);
    services_.RepaintControlStrip();
    services_.SetStandardView(0);
    services_.LayoutPanes();
  }
  // A new mesh width is a board setting like any other: the grid follows the commit,
  // and in result mode the calculation.
  services_.Commit(effect.gridChanged ? ChangeSet(Change::Settings) : ChangeSet(Change::Display));
}

void CDialogPropAnalysis1::UpdateEnableState() {
  logic_.UpdateEnableState(PresenceOf(doc_.Settings));
  binder_.Write(logic_.form);
}

void CDialogPropAnalysis1::ShowValuesInForce() {
  if (IsBeingDeleted()) return;
  logic_.ShowValuesInForce(doc_.Settings, doc_.Display, app_.CalcNum);
  binder_.Write(logic_.form);
}

// ---- Analysis page 2 ----

CDialogPropAnalysis2::CDialogPropAnalysis2(wxWindow* parent, Document& doc, EnvSettings& env, DialogServices& services)
    : BoardSettingsPage(parent, doc, services), env_(env) {
  using namespace analysis2_ids;
  auto* top = new wxBoxSizer(wxVERTICAL);
  for (auto [key, id] :
       {std::pair{"$0016", kSnap}, std::pair{"$0047", kInterval}, std::pair{"$MINMESHWDL", kMinimumMesh}}) {
    AddLabel(this, top, key);
    AddUnit(this, AddFieldRow(this, top, id), "mm");
  }
  AddCheck(this, top, kProhibitResize, "$0035");
  AddCheck(this, top, kAlert, "$ALERT");
  FinishPage(this, top);
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnControlChanged(); });
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnControlChanged(); });
  WhenLeaving(*this, AnalysisPage2Form::NumberIds(), [this] { ShowValuesInForce(); });
}

void CDialogPropAnalysis2::FillControls() {
  logic_.Fill(doc_.Settings, env_);
  binder_.Write(logic_.form);
}

void CDialogPropAnalysis2::OnControlChanged() {
  if (binder_.Writing()) return;
  binder_.ReadAll(logic_.form);
  const bool gridChanged = logic_.Apply(doc_.Settings, env_).gridChanged;
  services_.Commit(gridChanged ? ChangeSet(Change::Settings) : ChangeSet(Change::Display));
}

void CDialogPropAnalysis2::UpdateEnableState() {
  logic_.UpdateEnableState(PresenceOf(doc_.Settings));
  binder_.Write(logic_.form);
}

void CDialogPropAnalysis2::ShowValuesInForce() {
  if (IsBeingDeleted()) return;
  logic_.ShowValuesInForce(doc_.Settings, env_);
  binder_.Write(logic_.form);
}

// ---- Display page ----

CDialogPropDisplay::CDialogPropDisplay(wxWindow* parent, Document& doc, DialogServices& services)
    : BoardSettingsPage(parent, doc, services) {
  using namespace display_ids;
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* fill = new wxBoxSizer(wxHORIZONTAL);
  AddRadio(this, fill, kTransparency, "$TRANSPARENCY", true);
  AddRadio(this, fill, kFill, "$FILL", false);
  top->Add(fill);
  AddCheck(this, top, kPartTemp, "$TMPCNTR");
  auto* quantity = new wxBoxSizer(wxHORIZONTAL);
  AddRadio(this, quantity, kTemp, "$TEMP", true);
  AddRadio(this, quantity, kMargin, "$TMPMRGN", false);
  top->Add(quantity, 0, wxLEFT, FromDIP(16));
  auto* face = new wxBoxSizer(wxHORIZONTAL);
  AddRadio(this, face, kMaxFace, "$MAXTT", true);
  AddRadio(this, face, kTopFace, "$TTOP", false);
  AddRadio(this, face, kBottomFace, "$BBTM", false);
  top->Add(face, 0, wxLEFT, FromDIP(16));
  AddCheck(this, top, kPartHeat, "$HEATVAL2");
  AddCheck(this, top, kHeatVector, "$THVEC");
  AddCheck(this, top, kGrid, "$GRID");
  AddCheck(this, top, kMesh, "$MESH");
  AddCheck(this, top, kColorBar, "$COLORBAR");
  auto* scheme = new wxBoxSizer(wxHORIZONTAL);
  AddRadio(this, scheme, kStandard, "$STANDARD", true);
  AddRadio(this, scheme, kThermo, "$THERMO", false);
  top->Add(scheme, 0, wxLEFT, FromDIP(16));
  AddLabel(this, top, "$TMPRANG");
  auto* range = new wxBoxSizer(wxHORIZONTAL);
  for (auto [edit, spin] : {std::pair{kTempMin, kSpinMin}, std::pair{kTempMax, kSpinMax}}) {
    // The fields give up width to the page's scroll bar; the spin buttons keep theirs.
    auto* field = new wxTextCtrl(this, edit, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(60, -1)));
    field->SetMinSize(FromDIP(wxSize(40, -1)));
    range->Add(field, 1);
    auto* button = new wxSpinButton(this, spin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    button->SetRange(kSpinLowest, kSpinHighest);
    button->SetValue(500);
    range->Add(button, 0, wxRIGHT, FromDIP(6));
  }
  top->Add(range, 0, wxEXPAND | wxALL, FromDIP(2));
  FinishPage(this, top);
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnControlChanged(); });
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnControlChanged(); });
  Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnControlChanged(); });
  Bind(wxEVT_SPIN, &CDialogPropDisplay::OnVScroll, this);
  WhenLeaving(*this, DisplayPageForm::NumberIds(), [this] { ShowValuesInForce(); });
}

void CDialogPropDisplay::SetSpinPositions(int spinMin, int spinMax) {
  using namespace display_ids;
  dynamic_cast<wxSpinButton*>(FindWindow(kSpinMin))->SetValue(spinMin);
  dynamic_cast<wxSpinButton*>(FindWindow(kSpinMax))->SetValue(spinMax);
}

void CDialogPropDisplay::FillControls() {
  logic_.Fill(doc_.Settings, doc_.Display, doc_.FillDisplay);
  binder_.Write(logic_.form);
  SetSpinPositions(SpinFromTempMin(doc_.Settings.TempMin), SpinFromTempMax(doc_.Settings.TempMax));
}

void CDialogPropDisplay::OnVScroll(wxSpinEvent& event) {
  event.Skip();
  logic_.OnSpin(event.GetId(), event.GetPosition(), doc_.Settings);
  binder_.Write(logic_.form);
  // Writing a field raises no text event: the redraw comes from here.
  OnControlChanged();
}

void CDialogPropDisplay::OnControlChanged() {
  if (binder_.Writing()) return;
  binder_.ReadAll(logic_.form);
  const DisplayPageEffect effect = logic_.Apply(doc_.Settings, doc_.Display, doc_.FillDisplay);
  SetSpinPositions(effect.spinMin, effect.spinMax);
  UpdateEnableState();
  services_.Commit(Change::Display);
}

void CDialogPropDisplay::UpdateEnableState() {
  binder_.ReadAll(logic_.form);
  logic_.UpdateEnableState(PresenceOf(doc_.Settings));
  binder_.Write(logic_.form);
}

void CDialogPropDisplay::ShowValuesInForce() {
  if (IsBeingDeleted()) return;
  logic_.ShowValuesInForce(doc_.Settings, doc_.Display, doc_.FillDisplay);
  binder_.Write(logic_.form);
}

// ---- Other settings page ----

CDialogPropOther::CDialogPropOther(wxWindow* parent, AppState& app, DialogServices& services)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, PageStartSize(parent)),
      app_(app),
      services_(services),
      binder_(*this) {
  using namespace other_ids;
  auto* top = new wxBoxSizer(wxVERTICAL);
  AddLabel(this, top, "$USERNAMEOFREP");
  AddButton(this, AddFieldRow(this, top, kUserName), kOfficeName, "...");
  AddLabel(this, top, "$WORKFOLONFOL");
  wxBoxSizer* workFolder = AddFieldRow(this, top, kWorkFolder);
  AddButton(this, workFolder, kBrowse, "...");
  AddButton(this, workFolder, kOpenWorkFolder, "$OPEN2");
  AddCheck(this, top, kDeleteAtEnd, "$DELTMPONEND");
  AddCheck(this, top, kDeleteNoVerify, "$CHECKEVET");
  // Tuning switches shown only to those who open the page with Shift held. They sit on a
  // panel of their own, which stays shown (of no height while they are hidden): a scroll
  // of the page moves every control the page holds itself, and the toolkit complains of
  // each hidden one it is asked to move.
  auto* tuning = new wxPanel(this, wxID_ANY);
  auto* switches = new wxBoxSizer(wxVERTICAL);
  AddCheck(tuning, switches, kFast, "$FASTCALC");
  AddCheck(tuning, switches, kFastMaterial, "$FASTMAT");
  AddCheck(tuning, switches, kFastCoarse, "$FASTCOARSE");
  AddCheck(tuning, switches, kFastMapCheck, "$FASTMAPCHECK");
  tuning->SetSizer(switches);
  TranslateWindow(tuning);
  top->Add(tuning, 0, wxEXPAND);
  AddLabel(this, top, "$MOUSEOPE");
  auto* mouse = new wxChoice(this, kMouseMode);
  mouse->Append(wxString::FromUTF8(MouseModeEntry(app_.UILanguage)));
  mouse->SetSelection(0);
  top->Add(mouse, 0, wxALL, FromDIP(2));
  AddLabel(this, top, "$PATHOFFIXENV");
  AddButton(this, AddFieldRow(this, top, kEnvFolder), kOpenEnvFolder, "$OPEN2");
  dynamic_cast<wxTextCtrl*>(FindWindow(kEnvFolder))->SetEditable(false);
  FinishPage(this, top);
  Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
    if (event.GetId() == kUserName || event.GetId() == kWorkFolder) OnChange();
  });
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnChange(); });
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowseFolder(); }, kBrowse);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OpenWorkFolder(app_.EnvSettings.WORKFOLDER); }, kOpenWorkFolder);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OpenWorkFolder(app_.HomeFolderPath); }, kOpenEnvFolder);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnUseOfficeUserName(); }, kOfficeName);
}

void CDialogPropOther::WriteControls() {
  binder_.Write(logic_.form);
  // Enabled here, not by the form's control states: the binder would also show the
  // boxes, which the property window hides from a user who does not hold Shift.
  const bool details = logic_.FastCalcDetailsEnabled();
  for (int id : {other_ids::kFastMaterial, other_ids::kFastCoarse, other_ids::kFastMapCheck})
    if (wxWindow* box = FindWindow(id)) box->Enable(details);
}

void CDialogPropOther::UpdateControls() {
  logic_.Fill(app_.EnvSettings, app_.FastCalc, app_.HomeFolderPath);
  WriteControls();
}

void CDialogPropOther::OnChange() {
  if (binder_.Writing()) return;
  binder_.ReadAll(logic_.form);
  logic_.Apply(app_.EnvSettings, app_.FastCalc);
  WriteControls();
  services_.Commit(Change::Display);
}

void CDialogPropOther::OnBrowseFolder() {
  const std::string folder = BrowseForFolder(app_.EnvSettings.WORKFOLDER, this);
  if (folder.empty()) return;
  logic_.form.SetText(other_ids::kWorkFolder, folder);
  binder_.Write(logic_.form);
  OnChange();
}

// On Linux the name comes from the system's account (its full name); there is no
// office suite's user information to ask.
void CDialogPropOther::OnUseOfficeUserName() {
  if (wxMessageBox(wxString::FromUTF8(TranslateText("$QUESOFFIC")), wxTheApp->GetAppDisplayName(),
                   wxYES_NO | wxICON_QUESTION, this) != wxYES)
    return;
  const std::string name = SystemUserFullName();
  if (name.empty()) return;
  logic_.form.SetText(other_ids::kUserName, name);
  binder_.Write(logic_.form);
  OnChange();
}
