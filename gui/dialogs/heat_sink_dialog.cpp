#include "gui/dialogs/heat_sink_dialog.h"

#include <algorithm>
#include <functional>
#include <vector>

#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/widgets/scroll_bar_room.h"
#include "gui/widgets/translate_window.h"
#include "forms/dialog_services.h"
#include "gui/dialogs/dialog_rows.h"
#include "model/document.h"
#include "model/host.h"
#include "model/obj_cooling.h"

using namespace heat_sink_ids;

namespace {

wxString SinkText(const std::string& text) { return wxString::FromUTF8(text); }

// Radios side by side, the first one starting the group.
wxSizer* RadioRow(wxWindow* parent, std::initializer_list<std::pair<int, const char*>> radios) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  bool first = true;
  for (const auto& [id, key] : radios) {
    row->Add(new wxRadioButton(parent, id, key, wxDefaultPosition, wxDefaultSize, first ? wxRB_GROUP : 0), 0, wxALL,
             parent->FromDIP(3));
    first = false;
  }
  return row;
}

// `text` broken at the blank that leaves its two lines the narrowest; as it is when it
// has no blank.
wxString BalancedTwoLines(const wxString& text, const std::function<int(const wxString&)>& width) {
  wxString best = text;
  int narrowest = width(text);
  for (size_t at = text.find(' '); at != wxString::npos; at = text.find(' ', at + 1)) {
    const int widest = std::max(width(text.substr(0, at)), width(text.substr(at + 1)));
    if (widest < narrowest) {
      narrowest = widest;
      best = text.substr(0, at) + "\n" + text.substr(at + 1);
    }
  }
  return best;
}

// `text` broken at blanks into lines no wider than `room`, or than its widest word.
wxString WrappedToWidth(const wxString& text, int room, const std::function<int(const wxString&)>& width) {
  wxString wrapped, line;
  for (const wxString& word : wxSplit(text, ' ', '\0')) {
    if (line.empty()) {
      line = word;
    } else if (width(line + " " + word) <= room) {
      line += " " + word;
    } else {
      wrapped += line + "\n";
      line = word;
    }
  }
  return wrapped + line;
}

// The grid shows the contact columns after the entry number, which each row keeps.
constexpr int kFirstShownColumn = kContactName;

}  // namespace

CDialogDDD::CDialogDDD(wxWindow* parent, DialogServices& services, Hooks hooks)
    : EditDialog(parent, "$HEATSINKPROP"), services_(services), hooks_(std::move(hooks)), binder_(*this) {
  auto* all = new wxBoxSizer(wxVERTICAL);
  BuildSinkFields(all);
  BuildFinFields(all);
  // Made in this order, the buttons come before the contact list on Tab.
  wxSizer* buttons = BuildButtons();
  BuildContactList();
  SetSizer(all);
  auto* buttonRow = new wxBoxSizer(wxVERTICAL);
  buttonRow->Add(contacts_, 0, wxEXPAND);
  buttonRow->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(3));
  FinishControls(buttonRow);
  BindControls();
}

void CDialogDDD::BuildSinkFields(wxSizer* all) {
  auto* names = NewFieldGrid(this);
  AddEditRow(this, names, "$0127", kName);
  // The name is the sink's own (or the next one's); the dialog never changes it.
  static_cast<wxTextCtrl*>(FindWindow(kName))->SetEditable(false);
  all->Add(names, 0, wxEXPAND | wxALL, FromDIP(6));

  wxStaticBoxSizer* type = AddGroup(this, all, "$0125");
  type->Add(RadioRow(type->GetStaticBox(), {{kTypePlate, "$0110"}, {kTypeFin, "$0031"}, {kTypeEnclosure, "$0116"}}));

  wxStaticBoxSizer* size = AddGroup(this, all, "$0126");
  wxWindow* sizeBox = size->GetStaticBox();
  auto* sizeGrid = NewFieldGrid(sizeBox);
  AddEditRow(sizeBox, sizeGrid, "X", kSizeX, "mm");
  AddEditRow(sizeBox, sizeGrid, "Y", kSizeY, "mm");
  AddEditRow(sizeBox, sizeGrid, "Z", kSizeZ, "mm");
  AddEditRow(sizeBox, sizeGrid, "$0048", kDistance, "mm");
  size->Add(sizeGrid, 0, wxEXPAND | wxALL, FromDIP(4));
  auto* contact = new wxBoxSizer(wxHORIZONTAL);
  contact->Add(new wxButton(sizeBox, kPickPart, "$0107"), 0, wxALL, FromDIP(3));
  contact->Add(new wxCheckBox(sizeBox, kAutoContact, "$0062"), 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(3));
  contact->Add(new wxButton(sizeBox, kSetContact, "$0071"), 0, wxALL, FromDIP(3));
  size->Add(contact);

  auto* material = NewFieldGrid(this);
  AddEditRow(this, material, "$0059", kConductivity, "W/(m*K)");
  AddEditRow(this, material, "$EMISSIVITY", kEmissivity, "", kEmissivityLabel);
  AddEditRow(this, material, "$0082", kCorrection, "", kCorrectionLabel);
  all->Add(material, 0, wxEXPAND | wxALL, FromDIP(6));
}

void CDialogDDD::BuildFinFields(wxSizer* all) {
  // Everything here belongs to a plate fin only, and goes with the type.
  fins_ = new wxPanel(this);
  auto* finAll = new wxBoxSizer(wxVERTICAL);
  auto* fins = NewFieldGrid(fins_);
  fins->Add(new wxStaticText(fins_, kFinParameterLabel, "$0029"));
  fins->AddSpacer(0);
  fins->AddSpacer(0);
  AddEditRow(fins_, fins, "$0030", kFinCount, "", kFinCountLabel);
  AddEditRow(fins_, fins, "$0028", kFinWidth, "mm", kFinWidthLabel, kFinWidthUnit);
  AddEditRow(fins_, fins, "$0027", kGapWidth, "mm", kGapWidthLabel, kGapWidthUnit);
  static_cast<wxTextCtrl*>(FindWindow(kGapWidth))->SetEditable(false);
  AddEditRow(fins_, fins, "$0033", kBaseThickness, "mm", kBaseThicknessLabel, kBaseThicknessUnit);
  finAll->Add(fins, 0, wxEXPAND | wxALL, FromDIP(6));

  finAll->Add(RadioRow(fins_, {{kNatural, "$NATURALCOOL"}, {kForced, "$FORCEDCOOL"}}), 0, wxLEFT, FromDIP(6));
  auto* air = NewFieldGrid(fins_);
  AddEditRow(fins_, air, "$WINDVEL", kWindVelocity, "m/s", kWindLabel, kWindUnit);
  air->Add(new wxStaticText(fins_, kFlowLabel, "$0112"), 0, wxALIGN_CENTER_VERTICAL);
  air->Add(RadioRow(fins_, {{kFlowX, "X"}, {kFlowY, "Y"}}));
  air->AddSpacer(0);
  finAll->Add(air, 0, wxEXPAND | wxALL, FromDIP(6));

  finAll->Add(new wxCheckBox(fins_, kSpecifyR, "$0087"), 0, wxLEFT, FromDIP(6));
  auto* forced = NewFieldGrid(fins_);
  AddEditRow(fins_, forced, "", kResistance, "K/W", -1, kResistanceUnit);
  finAll->Add(forced, 0, wxEXPAND | wxALL, FromDIP(6));

  finAll->Add(new wxStaticText(fins_, kInletLabel, "$0113"), 0, wxLEFT, FromDIP(6));
  finAll->Add(RadioRow(fins_, {{kInletAmbient, "$ATEMP"}, {kInletEnclosure, "$0117"}, {kInletUser, "$0057"}}), 0,
              wxLEFT, FromDIP(6));
  auto* inlet = NewFieldGrid(fins_);
  AddEditRow(fins_, inlet, "", kInletTemperature, "$DEG1", -1, kInletUnit);
  finAll->Add(inlet, 0, wxEXPAND | wxALL, FromDIP(6));
  fins_->SetSizer(finAll);
  TranslateWindow(fins_);  // the dialog translates its own rows, not those of a panel in it
  all->Add(fins_, 0, wxEXPAND);
}

void CDialogDDD::BuildContactList() {
  // The contact list, folded in until "Set contact condition" opens it, under the
  // fields and above the buttons: always in sight while the fields above it scroll,
  // and as wide as the dialog's room beside the board view allows.
  contacts_ = new wxPanel(this);
  grid_ = new wxGrid(contacts_, kContactList);
  grid_->CreateGrid(0, kContactColumns - kFirstShownColumn);
  grid_->HideRowLabels();
  // Columns wider than the list scroll under a bar the user sees, not one that shows
  // only under the pointer.
  GiveScrollBarItsOwnRoom(grid_);
  grid_->SetSelectionMode(wxGrid::wxGridSelectRows);
  const char* headers[] = {"$PTNAME", "$0070", "$0007", "$0006", "$0072"};
  const char* units[] = {"", "", "", "[W/(m*K)]", "[K/W]"};
  for (int c = 0; c < kContactColumns - kFirstShownColumn; ++c) {
    titles_.push_back({SinkText(TranslateText(headers[c])), units[c]});
  }
  auto* list = new wxBoxSizer(wxVERTICAL);
  list->Add(grid_, 1, wxEXPAND | wxALL, FromDIP(4));
  contacts_->SetSizer(list);
  contacts_->Hide();
}

wxSizer* CDialogDDD::BuildButtons() {
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  for (const auto& [id, key] : {std::pair<int, const char*>{kCreate, "$CREATE"},
                                {kApply, "$APPLY"},
                                {kPreview, "$PREVIEW"},
                                {kCancel, "$CANCEL"},
                                {kOk, "$OK"}}) {
    buttons->Add(new wxButton(this, id, key), 0, wxALL, FromDIP(3));
  }
  // Return in a field presses OK; a cell of the contact list being typed takes it first.
  static_cast<wxButton*>(FindWindow(kOk))->SetDefault();
  return buttons;
}

void CDialogDDD::BindControls() {
  const auto read = [this] { form_.OnFieldChanged(services_.doc()); };
  const auto apply = [this] { form_.Apply(services_.doc(), services_); };
  const auto taken = [this] { FieldsTaken(); };
  // The type radios fill again; the cooling radios only change what may be typed; fin
  // values, the forced resistance, the wind and the choices are read as they change.
  const std::vector<FormRoute> routes = {
      {wxEVT_RADIOBUTTON, {kTypePlate, kTypeFin, kTypeEnclosure}, [this] { form_.OnTypeChanged(services_.doc()); }},
      {wxEVT_RADIOBUTTON, {kForced, kNatural}, [this] { form_.UpdateEnableState(services_.doc()); }},
      {wxEVT_TEXT, {kFinCount, kFinWidth, kBaseThickness, kResistance, kWindVelocity}, read},
      {wxEVT_RADIOBUTTON, {kInletAmbient, kInletEnclosure, kInletUser, kFlowX, kFlowY}, read},
      {wxEVT_CHECKBOX, {kSpecifyR}, read},
      {wxEVT_CHECKBOX, {kAutoContact}, [this] { form_.AutoContact(services_.doc(), services_); }},
      {wxEVT_BUTTON, {kCreate}, [this] { form_.Create(services_.doc(), services_); }, taken},
      {wxEVT_BUTTON,
       {kApply},
       apply,
       taken,
       [this] {
         if (grid_->IsCellEditControlEnabled()) grid_->DisableCellEditControl();  // the cell being typed counts
       }},
      {wxEVT_BUTTON,
       {kPreview},
       apply,
       [this] {
         if (FieldsTaken() && hooks_.togglePreview) hooks_.togglePreview();
       }},
      {wxEVT_BUTTON,
       {kOk},
       apply,
       [this] {
         if (!FieldsTaken()) return;  // the dialog stays open on the field
         Hide();
         EndPreview();
       }},
  };
  for (const FormRoute& route : routes) {
    for (int id : route.ids)
      Bind(
          route.type, [this, route](wxCommandEvent&) { OnFormControl(route); }, id);
  }

  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnCloseRequest(); }, kCancel);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        if (form_.PickPart(services_.doc(), services_)) WriteAll();
      },
      kPickPart);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        contacts_->Show(!contacts_->IsShown());
        WriteRows();
        FitOnScreen();
      },
      kSetContact);
  grid_->Bind(wxEVT_GRID_CELL_CHANGED, [this](wxGridEvent& e) { OnCellChanged(e.GetRow(), e.GetCol()); });
}

void CDialogDDD::OnFormControl(const FormRoute& route) {
  if (binder_.Writing()) return;  // our own write, not the user's
  if (route.before) route.before();
  binder_.ReadAll(form_.form);
  route.act();
  WriteAll();
  if (route.after) route.after();
}

void CDialogDDD::ShowFor(CPartObj_Cool* sink) {
  form_.SetCurrent(sink);
  form_.Fill(services_.doc());
  form_.UpdateContactList(services_.doc());
  WriteAll();
  Show();
  Raise();
}

void CDialogDDD::Follow(CPartObj_Cool& sink) {
  form_.SetCurrent(&sink);
  // Auto-contact places the sink on what it was moved onto, shown or not.
  form_.UpdateContactList(services_.doc());
  if (!IsShown()) return;
  form_.Fill(services_.doc());
  form_.UpdateContactList(services_.doc());
  WriteAll();
}

void CDialogDDD::Refresh() {
  form_.Fill(services_.doc());
  WriteAll();
}

void CDialogDDD::UpdateEnableState() {
  binder_.ReadAll(form_.form);
  form_.UpdateEnableState(services_.doc());
  WriteAll();
}

CPartObj_Cool* CDialogDDD::CurrentSink() const { return form_.Current(services_.doc()); }

bool CDialogDDD::ContactListShown() const { return contacts_->IsShown(); }

void CDialogDDD::OnCloseRequest() {
  if (grid_->IsCellEditControlEnabled()) grid_->HideCellEditControl();
  form_.Cancel(services_);
  Hide();
  EndPreview();
}

bool CDialogDDD::FieldsTaken() {
  const auto refused = form_.CheckFields();
  if (refused) FocusField(*this, refused->field);
  return !refused;
}

void CDialogDDD::EndPreview() {
  if (hooks_.previewOn && hooks_.previewOn() && hooks_.togglePreview) hooks_.togglePreview();
}

void CDialogDDD::WriteAll() {
  binder_.Write(form_.form);
  fins_->Show(form_.form.State(kFinCount).shown);
  WriteRows();
  FitOnScreen();
}

void CDialogDDD::FitOnScreen() {
  const wxRect before = GetScreenRect();
  FitContent();
  // Grown or shrunk by the fins or the contact list, the dialog keeps its right edge,
  // where it was placed beside the layer panel, and stays on its display.
  const int display = wxDisplay::GetFromWindow(this);
  if (display == wxNOT_FOUND) return;
  const wxRect area = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
  const wxRect now = GetScreenRect();
  wxPoint at(before.GetRight() + 1 - now.GetWidth(), now.y);
  at.x = std::max(area.GetLeft(), std::min(at.x, area.GetRight() + 1 - now.GetWidth()));
  at.y = std::max(area.GetTop(), std::min(at.y, area.GetBottom() + 1 - now.GetHeight()));
  if (at != now.GetPosition()) Move(at);
}

void CDialogDDD::WriteRows() {
  const std::vector<ContactRow>& rows = form_.Rows();
  const int count = static_cast<int>(rows.size());
  if (grid_->IsCellEditControlEnabled()) grid_->HideCellEditControl();
  if (grid_->GetNumberRows() > count) grid_->DeleteRows(count, grid_->GetNumberRows() - count);
  if (grid_->GetNumberRows() < count) grid_->AppendRows(count - grid_->GetNumberRows());
  const wxString choices[] = {SinkText(TranslateText("$0010")), SinkText(TranslateText("$0014"))};
  for (int r = 0; r < count; ++r) {
    for (int c = kFirstShownColumn; c < kContactColumns; ++c) {
      const int shown = c - kFirstShownColumn;
      grid_->SetCellValue(r, shown, SinkText(rows[r].cells[c]));
      grid_->SetReadOnly(r, shown, !rows[r].editable[c]);
      if (c == kContactTim && rows[r].editable[c])
        grid_->SetCellEditor(r, shown, new wxGridCellChoiceEditor(2, choices));
    }
  }
  // Every column as wide as its title and its cells, so none shows cut; where the room
  // beside the board view is short of that, the titles take as many lines as their
  // words need to be no wider than their cells.
  const int margins = FromDIP(8) + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) + FromDIP(4);
  const auto columnsWidth = [this] {
    grid_->AutoSizeColumns(false);
    int columns = 0;
    for (int c = 0; c < grid_->GetNumberCols(); ++c) columns += grid_->GetColSize(c);
    return columns;
  };
  WriteTitles(false);
  int columns = columnsWidth();
  if (MaxClientWidth() > 0 && columns + margins > MaxClientWidth()) {
    WriteTitles(true);
    columns = columnsWidth();
  }
  // The list takes the room its columns need, up to the dialog's room beside the board
  // view; narrower than its columns still, it scrolls them inside itself.
  int width = columns + margins;
  if (MaxClientWidth() > 0) width = std::min(width, MaxClientWidth());
  width = std::max(width, FromDIP(200));
  // Rows for the board and a few parts, and the bar a narrow list scrolls with.
  const int rowsShown = std::clamp(count, 3, 5);
  const int height = grid_->GetColLabelSize() + rowsShown * grid_->GetDefaultRowSize() +
                     wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this) + FromDIP(12);
  contacts_->SetMinSize(wxSize(width, height));
  grid_->SetMinSize(wxSize(width - FromDIP(8), height - FromDIP(8)));
}

void CDialogDDD::WriteTitles(bool narrowest) {
  // A title wider than the column's cells goes on two lines and its unit under it: the
  // columns then need little more room than their cells, and the list fits beside the
  // board view without hiding its last column. The narrowest titles take more lines.
  const wxFont labelFont = grid_->GetLabelFont();
  const wxFont cellFont = grid_->GetDefaultCellFont();
  const auto width = [this](const wxString& text, const wxFont& font) {
    int x = 0, y = 0;
    grid_->GetTextExtent(text, &x, &y, nullptr, nullptr, &font);
    return x;
  };
  for (int c = 0; c < grid_->GetNumberCols(); ++c) {
    int cells = 0;
    for (int r = 0; r < grid_->GetNumberRows(); ++r)
      cells = std::max(cells, width(grid_->GetCellValue(r, c), cellFont));
    wxString title = titles_[c].first;
    const auto labelWidth = [&](const wxString& line) { return width(line, labelFont); };
    if (narrowest) title = WrappedToWidth(title, cells, labelWidth);
    else if (labelWidth(title) > cells) title = BalancedTwoLines(title, labelWidth);
    if (!titles_[c].second.empty()) title += "\n" + titles_[c].second;
    grid_->SetColLabelValue(c, title);
  }
  grid_->SetColLabelSize(wxGRID_AUTOSIZE);
}

void CDialogDDD::OnCellChanged(int row, int gridColumn) {
  const std::string text = grid_->GetCellValue(row, gridColumn).utf8_string();
  form_.CommitCell(services_.doc(), services_, row, gridColumn + kFirstShownColumn, text);
  // The grid is still finishing its edit: its rows are written once it has, and the
  // dialog fits their columns, which an edit may widen (a TIM given shows its numbers).
  CallAfter([this] {
    WriteRows();
    FitOnScreen();
  });
}
