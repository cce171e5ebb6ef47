#include "gui/dialogs/property_pages.h"

#include <glib-object.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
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
#include "forms/dialog_services.h"
#include "forms/fill_guard.h"
#include "forms/form_text.h"
#include "forms/property_pages.h"
#include "forms/user_name.h"
#include "model/document.h"
#include "model/host.h"

namespace {

std::string TextOf(const wxWindow& page, int id) {
  auto* edit = dynamic_cast<wxTextCtrl*>(page.FindWindow(id));
  return edit ? std::string(edit->GetValue().utf8_str()) : std::string();
}
void SetTextOf(wxWindow& page, int id, const std::string& text) {
  auto* edit = dynamic_cast<wxTextCtrl*>(page.FindWindow(id));
  if (edit && std::string(edit->GetValue().utf8_str()) != text) edit->ChangeValue(wxString::FromUTF8(text));
}
bool CheckOf(const wxWindow& page, int id) {
  wxWindow* window = page.FindWindow(id);
  if (auto* box = dynamic_cast<wxCheckBox*>(window)) return box->GetValue();
  if (auto* radio = dynamic_cast<wxRadioButton*>(window)) return radio->GetValue();
  return false;
}
void SetCheckOf(wxWindow& page, int id, bool on) {
  wxWindow* window = page.FindWindow(id);
  if (auto* box = dynamic_cast<wxCheckBox*>(window)) box->SetValue(on);
  if (auto* radio = dynamic_cast<wxRadioButton*>(window)) radio->SetValue(on);
}
void EnableIds(wxWindow& page, std::initializer_list<int> ids, bool on) {
  for (int id : ids) {
    if (wxWindow* window = page.FindWindow(id)) window->Enable(on);
  }
}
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

// A number field shows the value in force when its text does not stand for it.
void ShowInForce(wxWindow& page, int id, const std::string& inForceText) {
  if (!GivesValueInForce(TextOf(page, id), inForceText)) SetTextOf(page, id, inForceText);
}

// Which control of a page shows which of its fields: one table serves filling the
// controls and reading them back.
template <typename Fields>
struct FieldTable {
  struct Text {
    int id;
    std::string Fields::*field;
    bool number;  // shows the value in force again when the user leaves it
  };
  struct Check {
    int id;
    bool Fields::*field;
  };
  // Radio buttons that choose one value of a field: (button, value), the first also
  // standing for any other value.
  struct Radios {
    int Fields::*field;
    std::vector<std::pair<int, int>> choices;
  };
  std::vector<Text> texts;
  std::vector<Check> checks;
  std::vector<Radios> radios = {};

  void Show(wxWindow& page, const Fields& fields) const {
    for (const Text& text : texts) SetTextOf(page, text.id, fields.*text.field);
    for (const Check& check : checks) SetCheckOf(page, check.id, fields.*check.field);
    for (const Radios& group : radios) {
      int chosen = group.choices.front().first;
      for (const auto& [id, value] : group.choices)
        if (fields.*group.field == value) chosen = id;
      SetCheckOf(page, chosen, true);
    }
  }
  Fields Read(const wxWindow& page) const {
    Fields fields;
    for (const Text& text : texts) fields.*text.field = TextOf(page, text.id);
    for (const Check& check : checks) fields.*check.field = CheckOf(page, check.id);
    for (const Radios& group : radios) {
      fields.*group.field = group.choices.front().second;
      for (const auto& [id, value] : group.choices)
        if (CheckOf(page, id)) fields.*group.field = value;
    }
    return fields;
  }
  void ShowNumbersInForce(wxWindow& page, const Fields& inForce) const {
    for (const Text& text : texts)
      if (text.number) ShowInForce(page, text.id, inForce.*text.field);
  }
  std::vector<int> NumberIds() const {
    std::vector<int> ids;
    for (const Text& text : texts)
      if (text.number) ids.push_back(text.id);
    return ids;
  }
};

// Long texts do not widen a page beyond the property window: they go on over as many
// lines as its width needs, and the user may widen the window's column.
// `text` broken into lines no wider than `width` pixels in `window`'s font: between
// words where it has spaces, else between characters (Japanese texts have no spaces).
wxString WrapText(const wxWindow& window, const wxString& text, int width) {
  if (width <= 0 || window.GetTextExtent(text).x <= width) return text;
  wxString wrapped, line;
  const auto fits = [&](const wxString& candidate) { return window.GetTextExtent(candidate).x <= width; };
  const auto breakLine = [&] {
    wrapped += line + "\n";
    line.clear();
  };
  wxString word;
  const auto addWord = [&] {
    if (word.empty()) return;
    const wxString joined = line.empty() ? word : line + " " + word;
    if (fits(joined)) {
      line = joined;
    } else {
      if (!line.empty()) breakLine();
      // A word wider than the line is broken between its characters.
      for (const auto c : word) {
        if (!line.empty() && !fits(line + c)) breakLine();
        line += c;
      }
    }
    word.clear();
  };
  for (const auto c : text) {
    if (c == ' ') {
      addWord();
    } else {
      word += c;
    }
  }
  addWord();
  return wrapped + line;
}

// A control whose label goes on over more lines where the page is narrower than its
// text, so that no word of it is cut off; its label stays the whole text. `Base` is
// the toolkit's check box or static text; `margin` is what the control takes beside
// its text (a check box's box and gap).
template <typename Base>
class WrappingLabel : public Base {
 public:
  template <typename... Args>
  explicit WrappingLabel(Args&&... args) : Base(std::forward<Args>(args)...), whole_(Base::GetLabel()) {
    margin_ = Base::GetBestSize().x - Base::GetTextExtent(whole_).x;
    // Never narrower than a little text.
    Base::SetMinSize(wxSize(margin_ + Base::FromDIP(24), -1));
    Base::Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
      event.Skip();
      FitText();
    });
  }
  void SetLabel(const wxString& label) override {
    whole_ = label;
    FitText();
  }
  wxString GetLabel() const override { return whole_; }

 private:
  // Runs when the control is given its width, before the toolkit lays the text out in
  // it; a text that takes another number of lines has the page laid out again.
  void FitText() {
    const int width = Base::GetSize().x;
    const wxString shown = width > 0 ? WrapText(*this, whole_, width - margin_) : whole_;
    if (shown == Base::GetLabel()) return;
    const bool otherLines = shown.Freq('\n') != Base::GetLabel().Freq('\n');
    Base::SetLabel(shown);
    if (!otherLines) return;
    Base::InvalidateBestSize();
    wxWindow* page = Base::GetParent();
    page->CallAfter([page] {
      page->Layout();
      if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(page)) scrolled->FitInside();
    });
  }

  wxString whole_;
  int margin_ = 0;
};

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

namespace page1 {
enum : int {
  kWorkFolder = 1018,
  kUserName = 1022,
  kTitle = 1025,
  kOpen = 1029,
  kMeshWidth = 1037,
  kDigitTemp = 1038,
  kDigitHeat = 1039,
  kRadiationTemp = 1040,
  kShowMsgWindow = 1054,
  kCalcNum = 1069,
  kGrayHalation = 1074,
  kSyuusoku = 2301,
  // Labels: the units of the temperature rise and the mesh size, the decimals' title
  // and the units of the two decimals fields.
  kRiseUnit = 1057,
  kMeshUnit = 1058,
  kDigitsTitle = 1071,
  kDigitTempUnit = 1072,
  kDigitHeatUnit = 1063,
};
}
namespace page2 {
enum : int { kAlert = 1059, kInterval = 1068, kSnap = 1069, kProhibitResize = 1121, kMinimumMesh = 1175 };
}
namespace display {
enum : int {
  kTransparency = 1019,
  kFill = 1020,
  kStandard = 1021,
  kThermo = 1022,
  kMaxFace = 1023,
  kTopFace = 1024,
  kBottomFace = 1025,
  kTemp = 1026,
  kMargin = 1027,
  kMesh = 1053,
  kColorBar = 1056,
  kHeatVector = 1057,
  kGrid = 1058,
  kPartTemp = 1097,
  kPartHeat = 1098,
  kTempMin = 1503,
  kTempMax = 1504,
  kSpinMin = 1505,
  kSpinMax = 1506,
};
}
namespace other {
enum : int {
  kWorkFolder = 1017,
  kEnvFolder = 1018,
  kUserName = 1020,
  kBrowse = 1021,
  kOfficeName = 1022,
  kOpenEnvFolder = 1038,
  kOpenWorkFolder = 1039,
  kMouseMode = 1056,
  kDeleteAtEnd = 1072,
  kDeleteNoVerify = 1180,
  kFast = 1181,
  kFastMaterial = 1182,
  kFastCoarse = 1183,
  kFastMapCheck = 1184,
};
}

using Page1 = AnalysisPage1Fields;
const FieldTable<Page1> kPage1Fields{
    {{page1::kUserName, &Page1::userName, false},
     {page1::kTitle, &Page1::title, false},
     {page1::kRadiationTemp, &Page1::radiationTemp, true},
     {page1::kCalcNum, &Page1::calcNum, true},
     {page1::kMeshWidth, &Page1::meshWidth, true},
     {page1::kSyuusoku, &Page1::syuusoku, true},
     {page1::kDigitTemp, &Page1::digitTemp, true},
     {page1::kDigitHeat, &Page1::digitHeat, true}},
    {{page1::kGrayHalation, &Page1::grayHalation}, {page1::kShowMsgWindow, &Page1::showMsgWindow}},
};

using Page2 = AnalysisPage2Fields;
const FieldTable<Page2> kPage2Fields{
    {{page2::kSnap, &Page2::snap, true},
     {page2::kInterval, &Page2::interval, true},
     {page2::kMinimumMesh, &Page2::minimumMesh, true}},
    {{page2::kProhibitResize, &Page2::prohibitResize}, {page2::kAlert, &Page2::alert}},
};

using Display = DisplayPageFields;
const FieldTable<Display> kDisplayFields{
    {{display::kTempMin, &Display::tempMin, true}, {display::kTempMax, &Display::tempMax, true}},
    {{display::kPartTemp, &Display::partTemp},
     {display::kPartHeat, &Display::partHeat},
     {display::kHeatVector, &Display::heatVector},
     {display::kGrid, &Display::grid},
     {display::kMesh, &Display::mesh},
     {display::kColorBar, &Display::colorBar}},
    {{&Display::fill, {{display::kTransparency, 0}, {display::kFill, 1}}},
     {&Display::partTempMode, {{display::kTemp, 1}, {display::kMargin, 2}}},
     {&Display::partTempKind, {{display::kMaxFace, 1}, {display::kTopFace, 2}, {display::kBottomFace, 3}}},
     {&Display::colorScheme, {{display::kStandard, 1}, {display::kThermo, 2}}}},
};

using Other = OtherPageFields;
const FieldTable<Other> kOtherFields{
    {{other::kUserName, &Other::userName, false}, {other::kWorkFolder, &Other::workFolder, false}},
    {{other::kDeleteAtEnd, &Other::deleteAtEnd},
     {other::kDeleteNoVerify, &Other::deleteNoVerify},
     {other::kFast, &Other::fast},
     {other::kFastMaterial, &Other::fastMaterial},
     {other::kFastCoarse, &Other::fastCoarse},
     {other::kFastMapCheck, &Other::fastMapCheck}},
};

}  // namespace

// ---- What the board's pages share ----

BoardSettingsPage::BoardSettingsPage(wxWindow* parent, Document& doc, DialogServices& services)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, PageStartSize(parent)), doc_(doc), services_(services) {}

void BoardSettingsPage::FillFromFrame() {
  {
    FillGuard guard(filling_);
    FillControls();
  }
  UpdateEnableState();
}

// ---- Analysis page 1 ----

CDialogPropAnalysis1::CDialogPropAnalysis1(wxWindow* parent, Document& doc, DialogServices& services, AppState& app)
    : BoardSettingsPage(parent, doc, services), app_(app) {
  using namespace page1;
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
  WhenLeaving(*this, kPage1Fields.NumberIds(), [this] { ShowValuesInForce(); });
}

void CDialogPropAnalysis1::FillControls() {
  kPage1Fields.Show(*this, FillAnalysisPage1(doc_.Settings, doc_.Display, app_.CalcNum));
  SetTextOf(*this, page1::kWorkFolder, doc_.WorkFolder);
}

void CDialogPropAnalysis1::OnControlChanged() {
  using namespace page1;
  if (filling_) return;
  const AnalysisPage1Effect effect =
      ApplyAnalysisPage1(kPage1Fields.Read(*this), {doc_.Settings, doc_.Display, app_.CalcNum});
  {
    FillGuard guard(filling_);
    if (effect.calcNumText) SetTextOf(*this, kCalcNum, *effect.calcNumText);
    if (effect.digitTempText) SetTextOf(*this, kDigitTemp, *effect.digitTempText);
    if (effect.digitHeatText) SetTextOf(*this, kDigitHeat, *effect.digitHeatText);
  }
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
  using namespace page1;
  const AnalysisPage1Enable enable = AnalysisPage1EnableRule(PresenceOf(doc_.Settings));
  EnableIds(*this, {kShowMsgWindow}, enable.messageWindow);
  EnableIds(*this,
            {kMeshWidth, kSyuusoku, kUserName, kTitle, kRadiationTemp, kCalcNum, kDigitTemp, kDigitHeat, kOpen,
             kRiseUnit, kMeshUnit, kDigitsTitle, kDigitTempUnit},
            enable.boardFields);
  EnableIds(*this, {kGrayHalation}, enable.grayHalation);
}

void CDialogPropAnalysis1::ShowValuesInForce() {
  if (IsBeingDeleted()) return;
  FillGuard guard(filling_);
  kPage1Fields.ShowNumbersInForce(*this, FillAnalysisPage1(doc_.Settings, doc_.Display, app_.CalcNum));
}

// ---- Analysis page 2 ----

CDialogPropAnalysis2::CDialogPropAnalysis2(wxWindow* parent, Document& doc, EnvSettings& env, DialogServices& services)
    : BoardSettingsPage(parent, doc, services), env_(env) {
  using namespace page2;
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
  WhenLeaving(*this, kPage2Fields.NumberIds(), [this] { ShowValuesInForce(); });
}

void CDialogPropAnalysis2::FillControls() { kPage2Fields.Show(*this, FillAnalysisPage2(doc_.Settings, env_)); }

void CDialogPropAnalysis2::OnControlChanged() {
  if (filling_) return;
  const bool gridChanged = ApplyAnalysisPage2(kPage2Fields.Read(*this), doc_.Settings, env_).gridChanged;
  services_.Commit(gridChanged ? ChangeSet(Change::Settings) : ChangeSet(Change::Display));
}

void CDialogPropAnalysis2::UpdateEnableState() {
  using namespace page2;
  EnableIds(*this, {kSnap, kInterval, kMinimumMesh, kProhibitResize, kAlert},
            AnalysisPage2Enabled(PresenceOf(doc_.Settings)));
}

void CDialogPropAnalysis2::ShowValuesInForce() {
  if (IsBeingDeleted()) return;
  FillGuard guard(filling_);
  kPage2Fields.ShowNumbersInForce(*this, FillAnalysisPage2(doc_.Settings, env_));
}

// ---- Display page ----

CDialogPropDisplay::CDialogPropDisplay(wxWindow* parent, Document& doc, DialogServices& services)
    : BoardSettingsPage(parent, doc, services) {
  using namespace display;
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
  WhenLeaving(*this, kDisplayFields.NumberIds(), [this] { ShowValuesInForce(); });
}

void CDialogPropDisplay::FillControls() {
  using namespace display;
  kDisplayFields.Show(*this, FillDisplayPage(doc_.Settings, doc_.Display, doc_.FillDisplay));
  dynamic_cast<wxSpinButton*>(FindWindow(kSpinMin))->SetValue(SpinFromTempMin(doc_.Settings.TempMin));
  dynamic_cast<wxSpinButton*>(FindWindow(kSpinMax))->SetValue(SpinFromTempMax(doc_.Settings.TempMax));
}

void CDialogPropDisplay::OnVScroll(wxSpinEvent& event) {
  using namespace display;
  event.Skip();
  if (event.GetId() == kSpinMax) {
    doc_.Settings.TempMax = TempMaxFromSpin(event.GetPosition());
    SetTextOf(*this, kTempMax, FormatNumber(doc_.Settings.TempMax, NumberStyle::G16));
  } else if (event.GetId() == kSpinMin) {
    doc_.Settings.TempMin = TempMinFromSpin(event.GetPosition());
    SetTextOf(*this, kTempMin, FormatNumber(doc_.Settings.TempMin, NumberStyle::G16));
  }
  // ChangeValue raises no text event: the redraw comes from here.
  OnControlChanged();
}

void CDialogPropDisplay::OnControlChanged() {
  using namespace display;
  if (filling_) return;
  const DisplayPageEffect effect =
      ApplyDisplayPage(kDisplayFields.Read(*this), doc_.Settings, doc_.Display, doc_.FillDisplay);
  {
    FillGuard guard(filling_);
    dynamic_cast<wxSpinButton*>(FindWindow(kSpinMin))->SetValue(effect.spinMin);
    dynamic_cast<wxSpinButton*>(FindWindow(kSpinMax))->SetValue(effect.spinMax);
  }
  UpdateEnableState();
  services_.Commit(Change::Display);
}

void CDialogPropDisplay::UpdateEnableState() {
  using namespace display;
  const DisplayPageEnable enable =
      DisplayPageEnableRule(PresenceOf(doc_.Settings), CheckOf(*this, kPartTemp), CheckOf(*this, kColorBar));
  EnableIds(*this, {kPartTemp, kPartHeat}, enable.partItems);
  EnableIds(*this, {kTemp, kMargin, kMaxFace, kTopFace, kBottomFace}, enable.partItemKinds);
  EnableIds(*this, {kHeatVector}, enable.heatVector);
  EnableIds(*this, {kColorBar}, enable.colorBar);
  EnableIds(*this, {kGrid}, enable.grid);
  EnableIds(*this, {kMesh}, enable.mesh);
  EnableIds(*this, {kTempMin, kTempMax, kSpinMin, kSpinMax}, enable.tempRange);
  EnableIds(*this, {kTransparency, kFill}, enable.fillMode);
  EnableIds(*this, {kStandard, kThermo}, enable.colorScheme);
}

void CDialogPropDisplay::ShowValuesInForce() {
  if (IsBeingDeleted()) return;
  FillGuard guard(filling_);
  kDisplayFields.ShowNumbersInForce(*this, FillDisplayPage(doc_.Settings, doc_.Display, doc_.FillDisplay));
}

// ---- Other settings page ----

CDialogPropOther::CDialogPropOther(wxWindow* parent, AppState& app, DialogServices& services)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, PageStartSize(parent)), app_(app), services_(services) {
  using namespace other;
  auto* top = new wxBoxSizer(wxVERTICAL);
  AddLabel(this, top, "$USERNAMEOFREP");
  AddButton(this, AddFieldRow(this, top, kUserName), kOfficeName, "...");
  AddLabel(this, top, "$WORKFOLONFOL");
  wxBoxSizer* workFolder = AddFieldRow(this, top, kWorkFolder);
  AddButton(this, workFolder, kBrowse, "...");
  AddButton(this, workFolder, kOpenWorkFolder, "$OPEN2");
  AddCheck(this, top, kDeleteAtEnd, "$DELTMPONEND");
  AddCheck(this, top, kDeleteNoVerify, "$CHECKEVET");
  // Tuning switches shown only to those who open the page with Shift held.
  AddCheck(this, top, kFast, "$FASTCALC");
  AddCheck(this, top, kFastMaterial, "$FASTMAT");
  AddCheck(this, top, kFastCoarse, "$FASTCOARSE");
  AddCheck(this, top, kFastMapCheck, "$FASTMAPCHECK");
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

void CDialogPropOther::UpdateControls() {
  using namespace other;
  FillGuard guard(updating_);
  const OtherPageFields fields = FillOtherPage(app_.EnvSettings, app_.FastCalc);
  kOtherFields.Show(*this, fields);
  SetTextOf(*this, kEnvFolder, app_.HomeFolderPath);
  EnableIds(*this, {kFastMaterial, kFastCoarse, kFastMapCheck}, FastCalcDetailsEnabled(fields));
}

void CDialogPropOther::OnChange() {
  using namespace other;
  if (updating_) return;
  const OtherPageFields fields = kOtherFields.Read(*this);
  ApplyOtherPage(fields, app_.EnvSettings, app_.FastCalc);
  EnableIds(*this, {kFastMaterial, kFastCoarse, kFastMapCheck}, FastCalcDetailsEnabled(fields));
  services_.Commit(Change::Display);
}

void CDialogPropOther::OnBrowseFolder() {
  const std::string folder = BrowseForFolder(app_.EnvSettings.WORKFOLDER, this);
  if (folder.empty()) return;
  SetTextOf(*this, other::kWorkFolder, folder);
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
  SetTextOf(*this, other::kUserName, name);
  OnChange();
}
