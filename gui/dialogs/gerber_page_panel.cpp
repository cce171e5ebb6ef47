/*
 * Holds what the Gerber dialog's pages have in common: the file list with its in-place editor,
 * importing, colours, the preview and the path by which typed fields reach the model. logic_ owns
 * the rows, the selection and the edit in progress, while the list control only shows them;
 * TakeListSelection copies the list's selection into logic_ before an action and RefreshList
 * writes the result back. A derived page calls BuildFileList, adds its own controls, sets the
 * sizer and then calls Finish and BindCommonButtons. Its ApplySettings runs only through
 * ApplyIfUsable, after the fields have been checked.
 */
#include "gui/dialogs/gerber_page_panel.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/dnd.h>
#include <wx/filedlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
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

namespace gerber_controls {

wxString Wx(const std::string& text) { return wxString::FromUTF8(text); }

wxSizer* EditRow(wxWindow* parent, const std::string& label, std::initializer_list<int> ids, const std::string& unit) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  // Labels share one width, so that the edits line up, unless a label needs more.
  auto* text = new wxStaticText(parent, wxID_ANY, Wx(TranslateText(label)));
  // With a least width of 110 pixels, a label needing 80 gets 110 and one needing 140 gets 140.
  // The label is translated before it is measured, since the key's own width would say nothing
  // about the text shown.
  text->SetMinSize(wxSize(std::max(parent->FromDIP(110), text->GetBestSize().x), -1));
  row->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, parent->FromDIP(4));
  for (int id : ids)
    row->Add(new wxTextCtrl(parent, id, "", wxDefaultPosition, parent->FromDIP(wxSize(70, -1))), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, parent->FromDIP(4));
  if (!unit.empty()) row->Add(new wxStaticText(parent, wxID_ANY, Wx(unit)), 0, wxALIGN_CENTER_VERTICAL);
  return row;
}

// The label may be a language key: it is put in as given and replaced when Finish translates the
// whole page.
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

// Only the exact value "1" counts; an unset variable or any other text gives false. getenv may
// return null, which must be tested before a string is made from it.
bool DeveloperSwitchesShown() {
  const char* value = std::getenv("KALVO_DEVELOPER");
  return value && std::string(value) == "1";
}

void AddBoardFields(wxWindow* parent, wxSizer* into) {
  into->Add(EditRow(parent, "$0050", {kBoardX, kBoardY}, "mm"), 0, wxALL, parent->FromDIP(3));
  auto* automatic = new wxBoxSizer(wxHORIZONTAL);
  NewCheck(parent, kAutomatic, "$0061", automatic);
  into->Add(automatic, 0);
  into->Add(EditRow(parent, "$MESHSIZE", {kMeshSize}, "mm"), 0, wxALL, parent->FromDIP(3));
}

}  // namespace gerber_controls

using namespace gerber_controls;

namespace {

// The file names stand in the same column on both pages.
constexpr int kFileColumn = kWiringFile;
// Stops the build if the pages' file columns ever part, as FitFileColumn works with a single
// index.
static_assert(kFileColumn == kDrillFile);

// Files dropped on a page (on its free space or on its list) go to its rows.
class PageDropTarget : public wxFileDropTarget {
 public:
  explicit PageDropTarget(GerberPagePanel& page) : page_(page) {}
  bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
    std::vector<std::string> paths;
    for (const wxString& name : names) paths.push_back(name.utf8_string());
    // Goes the same way as the import button, with the flag telling logic_ that the files were
    // dropped.
    page_.ImportFiles(paths, true);
    return true;
  }

 private:
  GerberPagePanel& page_;
};

// The file dialog's filter from a language text "Description|*.*||": wx takes no
// empty pairs at the end.
wxString FilterOf(const std::string& key) {
  // For example, "Drill|*.*||" becomes "Drill|*.*".
  std::string filter = TranslateText(key);
  while (!filter.empty() && filter.back() == '|') filter.pop_back();
  return Wx(filter);
}

}  // namespace

// Makes no controls: the derived constructor must call BuildFileList before anything that uses
// list_ or editor_.
GerberPagePanel::GerberPagePanel(wxWindow* parent, WindowServices& frame, DialogServices& services, GerberPageKind kind)
    : wxPanel(parent), frame_(frame), services_(services), logic_(frame.document(), services, kind) {}

// Returns the page's outer sizer without setting it; the caller adds its own rows and calls
// SetSizer.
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
    // At a scale of 1, a column of 60 whose header measures 70 becomes 70 + 14 = 84. Widths of 1
    // or less are taken as they are, so the index column is not widened to its header.
    const int shown = width <= 1 ? width : std::max(FromDIP(width), list_->GetTextExtent(Wx(text)).x + FromDIP(14));
    list_->InsertColumn(list_->GetColumnCount(), text, shown);
    total += shown;
  }
  // Kept as the size the list would like, so that LimitListSize can shrink the list and later give
  // the room back.
  listSizeWanted_ = wxSize(std::max(FromDIP(620), total + FromDIP(24)), FromDIP(170));
  list_->SetMinSize(listSizeWanted_);
  // The width before any file name is measured, the lower bound FitFileColumn returns to.
  fileColumnWidth_ = list_->GetColumnWidth(kFileColumn);
  // A child of the list, so ShowEditor can place it with the list's own row coordinates.
  editor_ = new wxComboBox(list_, kInPlaceEditor, "", wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_DROPDOWN);
  editor_->Hide();
  Bind(EVT_LIST2_LEFT_UP, [this](OwnerDrawnListEvent& event) { OnListClick(event.point()); });
  // The arrow keys move the selection as clicks beside the cells do.
  list_->rowsWindow()->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) {
    event.Skip();
    // A key that leaves the selection as it was, such as one typed without moving to another row,
    // must not close the editor or rewrite the rows.
    if (ListSelection() == logic_.Selected()) return;
    // Row and column -1 stand for no cell. The editor's text goes along before the editor is
    // hidden, as with a click elsewhere in the list.
    logic_.Click(-1, -1, ListSelection(), editor_->GetValue().utf8_string());
    editor_->Hide();
    RefreshList(true);
  });
  // Page and rows each get a target of their own, because a window owns and deletes the one it is
  // given.
  SetDropTarget(new PageDropTarget(*this));
  list_->rowsWindow()->SetDropTarget(new PageDropTarget(*this));
}

// Binding on the page by id needs no pointer to the control; an id that a page does not use never
// sends its event.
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
    // The init-capture copies the value, as a structured binding could not be captured by name
    // before C++20.
    Bind(
        wxEVT_BUTTON,
        [this, which = which](wxCommandEvent&) {
          TakeListSelection();
          ChooseColour(which);
        },
        id);
  }
}

// Call once all controls exist and the sizer is set. Translation comes first so that sizes are
// taken from the final texts; FitPreviewButton leaves a trial caption on the button, which
// SetPreviewCaption then puts right.
void GerberPagePanel::Finish() {
  TranslateWindow(this);
  FitPreviewButton();
  SetPreviewCaption();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
}

// Holds the list to the smaller of its wanted size and the limit, each way on its own: 700 x 170
// limited to 500 x 200 gives 500 x 170. The result tells the caller whether a new layout is
// needed.
bool GerberPagePanel::LimitListSize(const wxSize& most) {
  wxSize size = listSizeWanted_;
  size.DecTo(most);
  if (size == list_->GetMinSize()) return false;
  list_->SetMinSize(size);
  // The old minimum is dropped first; otherwise it would keep the page from getting smaller than
  // before.
  SetMinSize(wxDefaultSize);
  GetSizer()->SetSizeHints(this);
  return true;
}

// ChangeValue sends no text event, so filling a field is not taken for typing. An id without an
// edit on this page is ignored.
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
  // A radio button is only ever switched on here; its group clears the others.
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
  // Rows are built anew if their number has changed, even when the caller asked to keep them,
  // because the loop below writes to every row by index.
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
    // The selection in logic_ overrides the one in the list, so an action must call
    // TakeListSelection before it gets here or a selection made with the keys is lost.
    list_->SetItemSelected(row, logic_.IsSelected(row));
  }
  FitFileColumn();
  FillSelectionFields();
  // After the fields are filled, as the enabled states may depend on ticks just set there.
  UpdateButtons();
  list_->Refresh();
}

void GerberPagePanel::FitFileColumn() {
  // Starts from the original width, not the current one, so the column narrows again when a long
  // name goes: from 150, a name of 210 with margins of 12 gives 222, and without it 150 returns.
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
  // logic_ decides what the click means. It gets the selection after the click and the editor's
  // text, so an edit still open can be taken over before the editor moves or hides.
  const CellClick click = logic_.Click(row, column, ListSelection(), editor_->GetValue().utf8_string());
  switch (click) {
    case CellClick::EditInPlace: ShowEditor(); break;
    case CellClick::SurfaceColour:
    case CellClick::LineColour:
      // As a click on the colour button, once this click is over.
      CallAfter([this, click] { ChooseColour(click); });
      // The fields are not refreshed here; ChooseColour does that through RefreshList if a colour
      // is chosen.
      return;
    case CellClick::None:
      editor_->Hide();
      RefreshList(true);
      break;
  }
  UpdateButtons();
  FillSelectionFields();
}

// Relies on logic_ having just set the cell to edit. The left edge is the row's own plus the
// widths of the columns before it: with columns of 1 and 60, column 2 starts 61 pixels in.
void GerberPagePanel::ShowEditor() {
  const int row = logic_.EditRow(), column = logic_.EditColumn();
  const wxRect rowRect = list_->GetItemRect(row);
  int left = rowRect.x;
  for (int c = 0; c < column; ++c) left += list_->GetColumnWidth(c);
  // The choices of the previous cell are removed before those of this one go in; the cell's own
  // text is set last, so it shows even if it is not among them.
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
  // Colours go to the rows selected in logic_, so the list is made to show exactly those while the
  // colour dialog is open.
  for (int row = 0; row < list_->GetItemCount(); ++row) list_->SetItemSelected(row, logic_.IsSelected(row));
  wxColourData data;
  wxColour initial;
  initial.SetRGB(static_cast<wxUint32>(logic_.ColourOfFirstSelected(which)));
  data.SetColour(initial);
  wxColourDialog dialog(this, &data);
  if (dialog.ShowModal() != wxID_OK) return;
  // wxColour packs red into the lowest byte, so pure red is 255; the mask keeps the three colour
  // bytes and clears anything above them. SetRGB above expects the same layout.
  logic_.SetColourOfSelected(which, static_cast<int>(dialog.GetColourData().GetColour().GetRGB() & 0xFFFFFF));
  RefreshList(true);
}

// Both the file dialog and a drop end here. The selection is handed over first, since logic_ may
// act on the selected rows; the general fields and the list are then read back from the model.
void GerberPagePanel::ImportFiles(const std::vector<std::string>& paths, bool dropped) {
  TakeListSelection();
  if (!paths.empty()) RememberImportedFile(paths.front());
  logic_.ImportFiles(paths, dropped);
  FillGeneral();
  // The wiring page keeps its rows if their number is unchanged; the drill page builds them anew.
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

// The gate before any change from typed fields: it checks them, and either applies them all and
// returns true, or shows a message, moves the focus to the refused field and returns false with
// nothing applied. Callers stop on false.
bool GerberPagePanel::ApplyIfUsable() {
  static const std::pair<GerberField, int> kFieldIds[] = {
      {GerberField::OffsetX, kOffsetX}, {GerberField::OffsetY, kOffsetY}, {GerberField::Rotation, kRotation},
      {GerberField::BoardX, kBoardX},   {GerberField::BoardY, kBoardY},   {GerberField::MeshSize, kMeshSize},
      {GerberField::Plating, kPlating},
  };
  // A missing or disabled control gives nullopt rather than a text, so the check can tell "not in
  // use" from "left empty".
  const auto enabledText = [this](int id) -> std::optional<std::string> {
    const wxWindow* window = FindWindow(id);
    if (!window || !window->IsEnabled()) return std::nullopt;
    return Text(id);
  };
  // Filled by position, so the order must follow the fields of GerberTypedFields. The radius is
  // multiplied by 1000 to compare with the plating, which is typed in micrometres: 0.15 mm becomes
  // 150.
  const GerberTypedFields typed{enabledText(kOffsetX),  enabledText(kOffsetY),
                                enabledText(kRotation), enabledText(kBoardX),
                                enabledText(kBoardY),   enabledText(kMeshSize),
                                enabledText(kPlating),  logic_.NarrowestSelectedHoleRadius() * 1000};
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

// The tick is applied together with the other fields; the board size is then shown as the model
// now has it, and its edits are enabled or disabled to match.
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

// Measures the button with both captions and reserves the larger size, so switching the preview
// does not cut the text or shift the layout. The label is left at the caption for "on".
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
  // Checked for switching off as well as on, so a refused field leaves the preview as it is.
  if (!ApplyIfUsable()) return;
  if (map.ShowCondPreview) {
    map.ShowCondPreview = 0;
  } else {
    // Records which page the preview belongs to, in the numbering CDialogEx_GBF0::CurrentTab uses:
    // 0 wiring, 1 drill.
    map.CondPreviewTab = logic_.kind() == GerberPageKind::Wiring ? 0 : 1;
    map.ShowCondPreview = 1;
    // The panes are laid out before the projection is set, since a projection depends on the size
    // of the view.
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
  // A refused field keeps the dialog open with the focus on it, so nothing typed is dropped
  // unnoticed.
  if (!ApplyIfUsable()) return;
  frame_.boardViewControl().Conductivity().ShowCondPreview = 0;
  frame_.boardViewControl().Redraw();
  SetPreviewCaption();
  // Hidden, not destroyed: the dialog and its pages live on and Open shows them again.
  wxGetTopLevelParent(this)->Hide();
  // The board size dialog again, once this click is over.
  WindowServices& frame = frame_;
  // The lambda refers to the frame services and not to this page, so it does not depend on the
  // page when it runs later.
  frame.mainWindow().CallAfter([&frame] { frame.RunCommand(kCmdSizeAndConstitution); });
}
