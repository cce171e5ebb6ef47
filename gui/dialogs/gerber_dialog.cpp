#include "gui/dialogs/gerber_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/dnd.h>
#include <wx/filedlg.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "edit/board_view_control.h"
#include "forms/dialog_services.h"
#include "forms/form_text.h"
#include "gui/dialogs/dialog_rows.h"
#include "gui/widgets/import_folder.h"
#include "gui/widgets/owner_drawn_list.h"
#include "gui/widgets/translate_window.h"
#include "gui/widgets/window_services.h"
#include "import/obj_gerber.h"
#include "model/document.h"
#include "model/host.h"
#include "model/number_format.h"
#include "shell/button_bar_logic.h"
#include "shell/owner_list.h"

using namespace gerber_ids;

namespace {

wxString Wx(const std::string& text) { return wxString::FromUTF8(text); }

// The file names stand in the same column on both pages.
constexpr int kFileColumn = kWiringFile;
static_assert(kFileColumn == kDrillFile);

// Files dropped on a page (on its free space or on its list) go to its rows.
class PageDropTarget : public wxFileDropTarget {
 public:
  explicit PageDropTarget(GerberPagePanel& page) : page_(page) {}
  bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
    std::vector<std::string> paths;
    for (const wxString& name : names) paths.push_back(name.utf8_string());
    page_.ImportFiles(paths, true);
    return true;
  }

 private:
  GerberPagePanel& page_;
};

// The file dialog's filter from a language text "Description|*.*||": wx takes no
// empty pairs at the end.
wxString FilterOf(const std::string& key) {
  std::string filter = TranslateText(key);
  while (!filter.empty() && filter.back() == '|') filter.pop_back();
  return Wx(filter);
}

// A row of label, edits and unit in a horizontal sizer.
wxSizer* EditRow(wxWindow* parent, const std::string& label, std::initializer_list<int> ids,
                 const std::string& unit = "") {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  // Labels share one width, so that the edits line up, unless a label needs more.
  auto* text = new wxStaticText(parent, wxID_ANY, Wx(TranslateText(label)));
  text->SetMinSize(wxSize(std::max(parent->FromDIP(110), text->GetBestSize().x), -1));
  row->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, parent->FromDIP(4));
  for (int id : ids)
    row->Add(new wxTextCtrl(parent, id, "", wxDefaultPosition, parent->FromDIP(wxSize(70, -1))), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, parent->FromDIP(4));
  if (!unit.empty()) row->Add(new wxStaticText(parent, wxID_ANY, Wx(unit)), 0, wxALIGN_CENTER_VERTICAL);
  return row;
}

wxButton* NewButton(wxWindow* parent, int id, const std::string& label, wxSizer* into) {
  auto* button = new wxButton(parent, id, Wx(label));
  into->Add(button, 0, wxALL, parent->FromDIP(3));
  return button;
}

wxCheckBox* NewCheck(wxWindow* parent, int id, const std::string& label, wxSizer* into) {
  auto* check = new wxCheckBox(parent, id, Wx(label));
  into->Add(check, 0, wxALL, parent->FromDIP(3));
  return check;
}

// The loop builder's debug switches are for the program's developers: shown only when
// the environment variable KALVO_DEVELOPER is set to 1. Hidden, they keep what they hold.
bool DeveloperSwitchesShown() {
  const char* value = std::getenv("KALVO_DEVELOPER");
  return value && std::string(value) == "1";
}

// The general settings both pages carry: board size, Automatic, mesh size.
void AddBoardFields(wxWindow* parent, wxSizer* into) {
  into->Add(EditRow(parent, "$0050", {kBoardX, kBoardY}, "mm"), 0, wxALL, parent->FromDIP(3));
  auto* automatic = new wxBoxSizer(wxHORIZONTAL);
  NewCheck(parent, kAutomatic, "$0061", automatic);
  into->Add(automatic, 0);
  into->Add(EditRow(parent, "$MESHSIZE", {kMeshSize}, "mm"), 0, wxALL, parent->FromDIP(3));
}

}  // namespace

GerberPagePanel::GerberPagePanel(wxWindow* parent, WindowServices& frame, DialogServices& services, GerberPageKind kind)
    : wxPanel(parent), frame_(frame), services_(services), logic_(frame.document(), services, kind) {}

wxSizer* GerberPagePanel::BuildFileList(const std::string& formatLabel, const std::string& format,
                                        const std::vector<std::pair<std::string, int>>& columns) {
  auto* all = new wxBoxSizer(wxVERTICAL);
  auto* formats = new wxBoxSizer(wxHORIZONTAL);
  formats->Add(new wxStaticText(this, wxID_ANY, Wx(formatLabel)), 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(3));
  formats->Add(new wxRadioButton(this, kFormat, Wx(format), wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0, wxALL,
               FromDIP(3));
  all->Add(formats);
  BuildList(columns);
  all->Add(list_, 1, wxEXPAND | wxALL, FromDIP(3));
  auto* files = new wxBoxSizer(wxHORIZONTAL);
  NewButton(this, kImport, "$0118", files);
  NewButton(this, kDelete, "$0119", files);
  all->Add(files);
  return all;
}

void GerberPagePanel::BuildList(const std::vector<std::pair<std::string, int>>& columns) {
  list_ = new CListCtrl2(this, kFileList, wxDefaultPosition, FromDIP(wxSize(620, 170)));
  list_->GridLines = 1;
  list_->SwatchInset = 2;
  // A column is at least as wide as its header, which would otherwise be cut to a
  // few letters; the list is as wide as its columns. The one-pixel column of the row's
  // layer index is the page's own and stays out of sight: "Layer" numbers the rows.
  int total = 0;
  for (const auto& [header, width] : columns) {
    const std::string text = TranslateText(header);
    const int shown = width <= 1 ? width : std::max(FromDIP(width), list_->GetTextExtent(Wx(text)).x + FromDIP(14));
    list_->InsertColumn(list_->GetColumnCount(), text, shown);
    total += shown;
  }
  list_->SetMinSize(wxSize(std::max(FromDIP(620), total + FromDIP(24)), FromDIP(170)));
  fileColumnWidth_ = list_->GetColumnWidth(kFileColumn);
  editor_ = new wxComboBox(list_, kInPlaceEditor, "", wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_DROPDOWN);
  editor_->Hide();
  Bind(EVT_LIST2_LEFT_UP, [this](OwnerDrawnListEvent& event) { OnListClick(event.point()); });
  // The arrow keys move the selection as clicks beside the cells do.
  list_->rowsWindow()->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) {
    event.Skip();
    if (ListSelection() == logic_.Selected()) return;
    logic_.Click(-1, -1, ListSelection(), editor_->GetValue().utf8_string());
    editor_->Hide();
    RefreshList(true);
  });
  SetDropTarget(new PageDropTarget(*this));
  list_->rowsWindow()->SetDropTarget(new PageDropTarget(*this));
}

void GerberPagePanel::BindCommonButtons() {
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnImport(); }, kImport);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); }, kDelete);
  Bind(
      wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnAutomatic(); }, kAutomatic);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnPreview(); }, kPreview);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnApply(); }, kApply);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnClose(); }, kClose);
  for (const auto& [id, which] :
       {std::pair{kSurfaceColor, CellClick::SurfaceColour}, std::pair{kLineColor, CellClick::LineColour}}) {
    Bind(
        wxEVT_BUTTON,
        [this, which = which](wxCommandEvent&) {
          TakeListSelection();
          ChooseColour(which);
        },
        id);
  }
}

void GerberPagePanel::Finish() {
  TranslateWindow(this);
  FitPreviewButton();
  SetPreviewCaption();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
}

void GerberPagePanel::SetText(int id, const std::string& text) {
  if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(id))) edit->ChangeValue(Wx(text));
}

std::string GerberPagePanel::Text(int id) const {
  const auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(id));
  return edit ? edit->GetValue().utf8_string() : std::string();
}

double GerberPagePanel::Real(int id) const { return ReadReal(Text(id)); }

bool GerberPagePanel::Checked(int id) const {
  wxWindow* window = FindWindow(id);
  if (auto* check = dynamic_cast<wxCheckBox*>(window)) return check->GetValue();
  if (auto* radio = dynamic_cast<wxRadioButton*>(window)) return radio->GetValue();
  return false;
}

void GerberPagePanel::SetChecked(int id, bool checked) {
  wxWindow* window = FindWindow(id);
  if (auto* check = dynamic_cast<wxCheckBox*>(window)) check->SetValue(checked);
  if (auto* radio = dynamic_cast<wxRadioButton*>(window); radio && checked) radio->SetValue(true);
}

void GerberPagePanel::EnableControl(int id, bool enabled) {
  if (wxWindow* window = FindWindow(id)) window->Enable(enabled);
}

std::vector<bool> GerberPagePanel::ListSelection() const {
  std::vector<bool> selected(list_->GetItemCount());
  for (int row = 0; row < list_->GetItemCount(); ++row) selected[row] = list_->IsItemSelected(row);
  return selected;
}

void GerberPagePanel::RefreshList(bool keepRows) {
  const int rows = logic_.RowCount();
  if (!keepRows || list_->GetItemCount() != rows) {
    list_->DeleteAllItems();
    for (int row = 0; row < rows; ++row) list_->InsertItem(row, "");
  }
  for (int row = 0; row < rows; ++row) {
    const std::vector<std::string> texts = logic_.RowTexts(row);
    for (int column = 0; column < static_cast<int>(texts.size()); ++column)
      list_->SetItemText(row, column, texts[column]);
    const CObjGerber* art = logic_.Artwork(row);
    list_->SetItemData(row, art && art->IsShow ? kListRowTicked : kListRowUnticked);
    list_->SetItemSelected(row, logic_.IsSelected(row));
  }
  FitFileColumn();
  FillSelectionFields();
  UpdateButtons();
  list_->Refresh();
}

void GerberPagePanel::FitFileColumn() {
  int widest = fileColumnWidth_;
  for (int row = 0; row < list_->GetItemCount(); ++row) {
    const int text = list_->rowsWindow()->GetTextExtent(Wx(list_->GetItemText(row, kFileColumn))).x;
    widest = std::max(widest, text + FromDIP(12));  // and the cell's margins
  }
  if (widest != list_->GetColumnWidth(kFileColumn)) list_->SetColumnWidth(kFileColumn, widest);
}

void GerberPagePanel::OnListClick(const wxPoint& point) {
  int column = -1;
  const int row = list_->HitTest(point, &column);
  const CellClick click = logic_.Click(row, column, ListSelection(), editor_->GetValue().utf8_string());
  switch (click) {
    case CellClick::EditInPlace: ShowEditor(); break;
    case CellClick::SurfaceColour:
    case CellClick::LineColour:
      // As a click on the colour button, once this click is over.
      CallAfter([this, click] { ChooseColour(click); });
      return;
    case CellClick::None:
      editor_->Hide();
      RefreshList(true);
      break;
  }
  UpdateButtons();
  FillSelectionFields();
}

void GerberPagePanel::ShowEditor() {
  const int row = logic_.EditRow(), column = logic_.EditColumn();
  const wxRect rowRect = list_->GetItemRect(row);
  int left = rowRect.x;
  for (int c = 0; c < column; ++c) left += list_->GetColumnWidth(c);
  editor_->Clear();
  for (const std::string& choice : logic_.EditChoices()) editor_->Append(Wx(choice));
  editor_->SetValue(Wx(list_->GetItemText(row, column)));
  // A narrow column still gets an editor wide enough to show its text and its button.
  editor_->SetSize(left, rowRect.y, std::max(list_->GetColumnWidth(column), FromDIP(90)), wxDefaultCoord);
  editor_->Show();
  editor_->Raise();
  editor_->SetFocus();
}

void GerberPagePanel::ChooseColour(CellClick which) {
  for (int row = 0; row < list_->GetItemCount(); ++row) list_->SetItemSelected(row, logic_.IsSelected(row));
  wxColourData data;
  wxColour initial;
  initial.SetRGB(static_cast<wxUint32>(logic_.ColourOfFirstSelected(which)));
  data.SetColour(initial);
  wxColourDialog dialog(this, &data);
  if (dialog.ShowModal() != wxID_OK) return;
  logic_.SetColourOfSelected(which, static_cast<int>(dialog.GetColourData().GetColour().GetRGB() & 0xFFFFFF));
  RefreshList(true);
}

void GerberPagePanel::ImportFiles(const std::vector<std::string>& paths, bool dropped) {
  TakeListSelection();
  if (!paths.empty()) RememberImportedFile(paths.front());
  logic_.ImportFiles(paths, dropped);
  FillGeneral();
  RefreshList(logic_.kind() == GerberPageKind::Wiring);
}

void GerberPagePanel::OnImport() {
  const bool wiring = logic_.kind() == GerberPageKind::Wiring;
  wxFileDialog dialog(this, Wx(TranslateText(wiring ? "$GERBERFILETITLE" : "$DRILLFILETITLE")), LastImportFolder(),
                      wxEmptyString, FilterOf(wiring ? "$0044C" : "$0018C"),
                      wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK) return;
  wxArrayString chosen;
  dialog.GetPaths(chosen);
  std::vector<std::string> paths;
  for (const wxString& path : chosen) paths.push_back(path.utf8_string());
  if (!paths.empty()) ImportFiles(paths, false);
}

void GerberPagePanel::TakeListSelection() {
  // The arrow keys move the list's selection without a click: the list holds it.
  logic_.SetSelected(ListSelection());
}

bool GerberPagePanel::ApplyIfUsable() {
  static const std::pair<GerberField, int> kFieldIds[] = {
      {GerberField::OffsetX, kOffsetX}, {GerberField::OffsetY, kOffsetY}, {GerberField::Rotation, kRotation},
      {GerberField::BoardX, kBoardX},   {GerberField::BoardY, kBoardY},   {GerberField::MeshSize, kMeshSize},
      {GerberField::Plating, kPlating},
  };
  const auto enabledText = [this](int id) -> std::optional<std::string> {
    const wxWindow* window = FindWindow(id);
    if (!window || !window->IsEnabled()) return std::nullopt;
    return Text(id);
  };
  const GerberTypedFields typed{enabledText(kOffsetX), enabledText(kOffsetY), enabledText(kRotation),
                                enabledText(kBoardX),  enabledText(kBoardY),  enabledText(kMeshSize),
                                enabledText(kPlating)};
  const auto refused = CheckGerberFields(typed);
  if (!refused) {
    ApplySettings();
    return true;
  }
  services_.ShowMessage(refused->message);
  for (const auto& [field, id] : kFieldIds)
    if (field == refused->field) FocusField(*this, id);
  return false;
}

void GerberPagePanel::OnDelete() {
  TakeListSelection();
  logic_.DeleteFiles();
  FillGeneral();
  RefreshList(logic_.kind() == GerberPageKind::Wiring);
}

void GerberPagePanel::OnAutomatic() {
  TakeListSelection();
  if (!ApplyIfUsable()) return;
  FillGeneral();
  UpdateButtons();
}

namespace {

// The preview button's caption while the preview is off and while it is on.
std::string PreviewCaption(bool on) { return TranslateText("$0089") + (on ? TranslateText("$RESET") : std::string()); }

}  // namespace

void GerberPagePanel::FitPreviewButton() {
  wxWindow* button = FindWindow(kPreview);
  if (!button) return;
  wxSize fit = FromDIP(wxSize(200, 48));
  for (bool on : {false, true}) {
    button->SetLabel(Wx(PreviewCaption(on)));
    fit.IncTo(button->GetBestSize());
  }
  button->SetMinSize(fit);
}

void GerberPagePanel::SetPreviewCaption() {
  const bool on = frame_.boardViewControl().Conductivity().ShowCondPreview != 0;
  if (wxWindow* button = FindWindow(kPreview)) button->SetLabel(Wx(PreviewCaption(on)));
}

void GerberPagePanel::OnPreview() {
  BoardViewControl& view = frame_.boardViewControl();
  ConductivityPreview& map = view.Conductivity();
  TakeListSelection();
  if (!ApplyIfUsable()) return;
  if (map.ShowCondPreview) {
    map.ShowCondPreview = 0;
  } else {
    map.CondPreviewTab = logic_.kind() == GerberPageKind::Wiring ? 0 : 1;
    map.ShowCondPreview = 1;
    frame_.LayoutPanes();
    view.SetProjection();
  }
  SetPreviewCaption();
  services_.Commit(Change::Display);
}

void GerberPagePanel::OnApply() {
  // The grid rebuilt by the fields renders the coverage the preview shows as well.
  TakeListSelection();
  if (ApplyIfUsable()) FillGeneral();
}

void GerberPagePanel::OnClose() {
  TakeListSelection();
  if (!ApplyIfUsable()) return;
  frame_.boardViewControl().Conductivity().ShowCondPreview = 0;
  frame_.boardViewControl().Redraw();
  SetPreviewCaption();
  wxGetTopLevelParent(this)->Hide();
  // The board size dialog again, once this click is over.
  WindowServices& frame = frame_;
  frame.mainWindow().CallAfter([&frame] { frame.RunCommand(kCmdSizeAndConstitution); });
}

// ---- The wiring page ----

CDialogEx_GBF1::CDialogEx_GBF1(wxWindow* parent, WindowServices& frame, DialogServices& services)
    : GerberPagePanel(parent, frame, services, GerberPageKind::Wiring) {
  wxSizer* all = BuildFileList("$0095", "$0044",
                               {{"ID", 1},
                                {"$0003", 50},
                                {"$0025", 170},
                                {"$0019", 80},
                                {"$0088", 120},
                                {"$0111", 40},
                                {"$0075", 40},
                                {"$0076", 40}});

  auto* middle = new wxBoxSizer(wxHORIZONTAL);
  auto* general = new wxStaticBoxSizer(wxVERTICAL, this, "$0077");
  general->Add(EditRow(this, "$0120", {kOffsetX, kOffsetY}, "mm"), 0, wxALL, FromDIP(3));
  general->Add(EditRow(this, "$0043", {kRotation}), 0, wxALL, FromDIP(3));
  AddBoardFields(this, general);
  auto* colours = new wxBoxSizer(wxHORIZONTAL);
  colours->Add(new wxStaticText(this, kResetColorLabel, "$0066"), 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(3));
  NewButton(this, kPresetColors, "$0096", colours);
  NewButton(this, kCopperColors, "$0064", colours);
  general->Add(colours);
  middle->Add(general, 1, wxEXPAND | wxALL, FromDIP(3));
  auto* right = new wxBoxSizer(wxVERTICAL);
  auto* wiring = new wxStaticBoxSizer(wxVERTICAL, this, "$0092");
  NewCheck(this, kReverse, "$0100", wiring);
  right->Add(wiring, 0, wxEXPAND | wxALL, FromDIP(3));
  NewCheck(this, kConstant, "$CNSTV", right);
  auto* preview = new wxButton(this, kPreview, "$0089", wxDefaultPosition, FromDIP(wxSize(200, 48)));
  right->Add(preview, 0, wxALL, FromDIP(3));
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  NewButton(this, kApply, "$APPLY", buttons);
  NewButton(this, kClose, "$CLOSE2", buttons);
  right->Add(buttons);
  middle->Add(right, 0, wxEXPAND);
  all->Add(middle, 0, wxEXPAND);

  auto* bottom = new wxBoxSizer(wxHORIZONTAL);
  NewCheck(this, kCheckFace, "$CHECKFACE", bottom);
  NewCheck(this, kIgnoreLoopErrors, "$DEBUGIGNORELOOPERR", bottom)->Show(DeveloperSwitchesShown());
  NewCheck(this, kDumpPolygons, "$DEBUGWRITEPOLDATA", bottom)->Show(DeveloperSwitchesShown());
  NewButton(this, kSurfaceColor, "$SURFCOLORSEL", bottom);
  NewButton(this, kLineColor, "$LINECOLORSEL", bottom);
  all->Add(bottom);
  SetSizer(all);
  Finish();

  BindCommonButtons();
  for (int id : {kCheckFace, kIgnoreLoopErrors, kDumpPolygons})
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { ReadSwitches(); }, id);
  const auto preset = [this](void (*set)(Document&)) {
    set(frame_.document());
    RefreshList(true);
    services_.Commit(Change::Layers);
  };
  Bind(
      wxEVT_BUTTON, [preset](wxCommandEvent&) { preset(SetWiringColors); }, kPresetColors);
  Bind(
      wxEVT_BUTTON, [preset](wxCommandEvent&) { preset(SetCopperColors); }, kCopperColors);
}

void CDialogEx_GBF1::ReadSwitches() {
  SetImportSwitches({Checked(kCheckFace), Checked(kIgnoreLoopErrors), Checked(kDumpPolygons)});
}

void CDialogEx_GBF1::FillGeneral() {
  const BoardSettings& s = frame_.document().Settings;
  const ImportSwitches switches = CurrentImportSwitches();
  SetChecked(kCheckFace, switches.checkFace);
  SetChecked(kIgnoreLoopErrors, switches.ignoreLoopErrors);
  SetChecked(kDumpPolygons, switches.dumpPolygons);
  SetText(kOffsetX, FormatText("%g", s.GerberAllOfsX));
  SetText(kOffsetY, FormatText("%g", s.GerberAllOfsY));
  SetText(kRotation, FormatText("%g", s.GerberAllOfsR));
  SetText(kMeshSize, FormatNumber(s.MeshWidth, kLengthStyle));
  SetText(kBoardX, FormatNumber(s.Dialog_LayerDX, kLengthStyle));
  SetText(kBoardY, FormatNumber(s.Dialog_LayerDY, kLengthStyle));
  SetChecked(kAutomatic, frame_.document().AutoSize != 0);
  UpdateButtons();
}

void CDialogEx_GBF1::FillSelectionFields() {
  const CObjGerber* art = logic_.Artwork(logic_.FirstSelected());
  SetChecked(kReverse, art && art->IsInverse);
  SetChecked(kConstant, art && art->ConstCAP);
}

void CDialogEx_GBF1::UpdateButtons() {
  const WiringEnables enables = logic_.WiringEnabled(Checked(kAutomatic));
  EnableControl(kImport, enables.importFiles);
  for (int id : {kDelete, kReverse, kConstant}) EnableControl(id, enables.deleteFiles);
  for (int id : {kBoardX, kBoardY}) EnableControl(id, enables.boardSize);
}

void CDialogEx_GBF1::ApplySettings() {
  ReadSwitches();
  WiringFields fields;
  fields.offsetX = Real(kOffsetX);
  fields.offsetY = Real(kOffsetY);
  fields.rotation = Real(kRotation);
  fields.board = {Real(kBoardX), Real(kBoardY), Real(kMeshSize)};
  fields.reverse = Checked(kReverse);
  fields.constant = Checked(kConstant);
  logic_.ApplyWiring(fields, Checked(kAutomatic));
  RefreshList(true);
}

// ---- The thermal via page ----

CDialogEx_GBF2::CDialogEx_GBF2(wxWindow* parent, WindowServices& frame, DialogServices& services)
    : GerberPagePanel(parent, frame, services, GerberPageKind::Drill) {
  wxSizer* all = BuildFileList("$0018", "$0121",
                               {{"ID", 1},
                                {"$0003", 60},
                                {"$0025", 150},
                                {"$CNNLAYER", 80},
                                {"$0026", 80},
                                {"$0065", 80},
                                {"$0111", 40},
                                {"$0075", 40},
                                {"$0076", 40}});

  auto* middle = new wxBoxSizer(wxHORIZONTAL);
  auto* via = new wxStaticBoxSizer(wxVERTICAL, this, "$0123");
  auto* type = new wxBoxSizer(wxHORIZONTAL);
  type->Add(new wxStaticText(this, wxID_ANY, "$0124"), 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(3));
  type->Add(new wxRadioButton(this, kThroughHole, "$THRHOLE", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0, wxALL,
            FromDIP(3));
  type->Add(new wxRadioButton(this, kIvh, "IVH"), 0, wxALL, FromDIP(3));
  via->Add(type);
  auto* layers = new wxBoxSizer(wxHORIZONTAL);
  layers->Add(new wxStaticText(this, wxID_ANY, "$CNNLAYER"), 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(3));
  layers->Add(new wxStaticText(this, wxID_ANY, "$FROM2"), 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(3));
  layers->Add(new wxChoice(this, kLayerFrom), 0, wxALL, FromDIP(3));
  layers->Add(new wxStaticText(this, wxID_ANY, "$TO2"), 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(3));
  layers->Add(new wxChoice(this, kLayerTo), 0, wxALL, FromDIP(3));
  via->Add(layers);
  NewCheck(this, kFilledVia, "$FILDVIA", via);
  via->Add(EditRow(this, "$PLATETHICKVIA", {kPlating}, "mm"), 0, wxALL, FromDIP(3));
  via->Add(EditRow(this, "$0120", {kOffsetX, kOffsetY}, "mm"), 0, wxALL, FromDIP(3));
  via->Add(EditRow(this, "$0043", {kRotation}), 0, wxALL, FromDIP(3));
  middle->Add(via, 1, wxEXPAND | wxALL, FromDIP(3));
  auto* right = new wxBoxSizer(wxVERTICAL);
  auto* general = new wxStaticBoxSizer(wxVERTICAL, this, "$0077");
  AddBoardFields(this, general);
  auto* colours = new wxBoxSizer(wxHORIZONTAL);
  colours->Add(new wxStaticText(this, kResetColorLabel, "$0066"), 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(3));
  NewButton(this, kPresetColors, "$0122", colours);
  general->Add(colours);
  right->Add(general, 0, wxEXPAND | wxALL, FromDIP(3));
  auto* preview = new wxBoxSizer(wxHORIZONTAL);
  preview->Add(new wxButton(this, kPreview, "$0089", wxDefaultPosition, FromDIP(wxSize(200, 48))), 0, wxALL,
               FromDIP(3));
  NewCheck(this, kPreviewTimes100, "$0002", preview);
  right->Add(preview);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  NewButton(this, kApply, "$APPLY", buttons);
  NewButton(this, kClose, "$CLOSE2", buttons);
  NewButton(this, kSurfaceColor, "$SURFCOLORSEL", buttons);
  NewButton(this, kLineColor, "$LINECOLORSEL", buttons);
  right->Add(buttons);
  middle->Add(right, 0, wxEXPAND);
  all->Add(middle, 0, wxEXPAND);
  SetSizer(all);
  Finish();
  FillConnectionLayers();

  BindCommonButtons();
  for (int id : {kFilledVia, kThroughHole, kIvh}) {
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateButtons(); }, id);
    Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateButtons(); }, id);
  }
  Bind(
      wxEVT_CHECKBOX, [this](wxCommandEvent&) { ApplyIfUsable(); }, kPreviewTimes100);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        SetWhiteDrillColors(frame_.document());
        RefreshList(true);
        services_.Commit(Change::Layers);
      },
      kPresetColors);
}

void CDialogEx_GBF2::FillConnectionLayers() {
  for (int id : {kLayerFrom, kLayerTo}) {
    auto* choice = static_cast<wxChoice*>(FindWindow(id));
    choice->Clear();
    for (int layer = 1; layer <= frame_.document().LayerCount(); ++layer) choice->Append(Wx(FormatText("L%d", layer)));
  }
  FillSelectionFields();
}

void CDialogEx_GBF2::FillGeneral() {
  const BoardSettings& s = frame_.document().Settings;
  SetText(kMeshSize, FormatNumber(s.MeshWidth, kLengthStyle));
  SetText(kBoardX, FormatNumber(s.Dialog_LayerDX, kLengthStyle));
  SetText(kBoardY, FormatNumber(s.Dialog_LayerDY, kLengthStyle));
  SetChecked(kAutomatic, frame_.document().AutoSize != 0);
  SetChecked(kPreviewTimes100, frame_.boardViewControl().Conductivity().ViaPreviewScale == 100);
  UpdateButtons();
}

void CDialogEx_GBF2::FillSelectionFields() {
  const CObjGerber* art = logic_.Artwork(logic_.FirstSelected());
  auto* from = static_cast<wxChoice*>(FindWindow(kLayerFrom));
  auto* to = static_cast<wxChoice*>(FindWindow(kLayerTo));
  if (!art) {
    from->SetSelection(wxNOT_FOUND);
    to->SetSelection(wxNOT_FOUND);
    for (int id : {kPlating, kOffsetX, kOffsetY}) SetText(id, "");
    SetChecked(kFilledVia, false);
    return;
  }
  const int layers = static_cast<int>(from->GetCount());
  from->SetSelection(art->HoleF < 0 ? (layers > 0 ? 0 : wxNOT_FOUND) : std::min(art->HoleF, layers - 1));
  to->SetSelection(art->HoleT < 0 ? layers - 1 : std::min(art->HoleT, layers - 1));
  SetText(kPlating, FormatText("%.4g", art->Plating));
  SetChecked(art->Thu_IVH == 1 ? kIvh : kThroughHole, true);
  SetText(kOffsetX, FormatText("%g", art->myXofs));
  SetText(kOffsetY, FormatText("%g", art->myYofs));
  SetText(kRotation, FormatText("%g", art->myRofs));
  SetChecked(kFilledVia, art->Filled != 0);
}

void CDialogEx_GBF2::UpdateButtons() {
  const DrillEnables enables = logic_.DrillEnabled(Checked(kAutomatic), Checked(kFilledVia), Checked(kIvh));
  EnableControl(kDelete, enables.deleteFiles);
  for (int id : {kBoardX, kBoardY}) EnableControl(id, enables.boardSize);
  EnableControl(kPlating, enables.plating);
  for (int id : {kOffsetX, kOffsetY, kRotation, kFilledVia, kThroughHole, kIvh, kPresetColors})
    EnableControl(id, enables.rowFields);
  for (int id : {kLayerFrom, kLayerTo}) EnableControl(id, enables.connection);
}

void CDialogEx_GBF2::ApplySettings() {
  frame_.boardViewControl().Conductivity().ViaPreviewScale = Checked(kPreviewTimes100) ? 100 : 1;
  DrillFields fields;
  fields.board = {Real(kBoardX), Real(kBoardY), Real(kMeshSize)};
  fields.plating = Real(kPlating);
  fields.viaType = Checked(kIvh) ? 1 : Checked(kThroughHole) ? 0 : -1;
  fields.offsetX = Real(kOffsetX);
  fields.offsetY = Real(kOffsetY);
  fields.rotation = Real(kRotation);
  fields.filled = Checked(kFilledVia);
  fields.holeFrom = static_cast<wxChoice*>(FindWindow(kLayerFrom))->GetSelection();
  fields.holeTo = static_cast<wxChoice*>(FindWindow(kLayerTo))->GetSelection();
  logic_.ApplyDrill(fields, Checked(kAutomatic));
  RefreshList(true);
}

// ---- The dialog ----

CDialogEx_GBF0::CDialogEx_GBF0(WindowServices& frame)
    : wxDialog(&frame.mainWindow(), wxID_ANY, Wx(TranslateText("$GERBERFILEDLG")), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      frame_(frame),
      services_(frame.dialogServices()) {
  tabs_ = new wxNotebook(this, 1158);
  wiring_ = new CDialogEx_GBF1(tabs_, frame, services_);
  drill_ = new CDialogEx_GBF2(tabs_, frame, services_);
  tabs_->AddPage(wiring_, Wx(TranslateText("$WIRE")), true);
  tabs_->AddPage(drill_, Wx(TranslateText("$TVIA")));
  auto* all = new wxBoxSizer(wxVERTICAL);
  all->Add(tabs_, 1, wxEXPAND | wxALL, FromDIP(4));
  SetSizerAndFit(all);

  tabs_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
    event.Skip();
    RefreshPages(true);
    ConductivityPreview& map = frame_.boardViewControl().Conductivity();
    map.CondPreviewTab = CurrentTab();
    if (map.ShowCondPreview) services_.Commit(Change::Display);
  });
  // The close box and Escape hide the dialog and end the preview.
  const auto hide = [this] {
    if (ConductivityPreview& map = frame_.boardViewControl().Conductivity(); map.ShowCondPreview) {
      map.ShowCondPreview = 0;
      services_.Commit(Change::Display);
    }
    Hide();
  };
  Bind(wxEVT_CLOSE_WINDOW, [hide](wxCloseEvent& event) {
    if (!event.CanVeto()) {
      event.Skip();
      return;
    }
    event.Veto();
    hide();
  });
  Bind(
      wxEVT_BUTTON, [hide](wxCommandEvent&) { hide(); }, wxID_CANCEL);
}

int CDialogEx_GBF0::CurrentTab() const { return tabs_->GetSelection() == 1 ? 1 : 0; }

void CDialogEx_GBF0::RefreshPages(bool keepRows) {
  wiring_->RefreshList(keepRows);
  drill_->RefreshList(keepRows);
  wiring_->FillGeneral();
  drill_->FillGeneral();
}

void CDialogEx_GBF0::Open() {
  const wxRect window = frame_.mainWindow().GetScreenRect();
  Move(window.GetLeft(), window.GetTop() + FromDIP(200));
  FitBoardToArtwork(frame_.document(), services_);
  // A board the size dialog has just set up, not confirmed yet, has never been shown:
  // the view looks at it from above, so that the copper imported here is seen on it.
  if (frame_.document().Settings.isDoneInit == 0) {
    services_.SetProjection();
    services_.SetStandardView(0);
  }
  RefreshPages(false);
  drill_->FillConnectionLayers();
  Show();
  Raise();
}
