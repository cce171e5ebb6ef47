/*
 * Shows the board's components as an editable table and hands the edits back once the user
 * confirms. ShowPartsList builds working rows from the document, runs the modal list over them
 * and, after OK, has them read back into the parts. PartsListTable decides what a click or a typed
 * text means; the dialog carries out its answer with the list control and one floating combo box.
 * Row selection reaches the document at once, while cell values wait in the rows. The column
 * dialog works on its own check states and changes the shared column table on OK, after which the
 * list rebuilds its columns and cells.
 */
#include "gui/dialogs/parts_list_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "forms/dialog_services.h"
#include "forms/parts_list_csv.h"
#include "forms/ui_message.h"
#include "gui/widgets/dialog_room.h"
#include "gui/widgets/owner_drawn_list.h"
#include "gui/widgets/translate_window.h"
#include "gui/widgets/window_placement.h"
#include "gui/widgets/window_services.h"
#include "model/document.h"
#include "shell/app_state.h"
#include "shell/calculation_trigger.h"

using namespace parts_list_ids;
namespace keys = parts_list_keys;

namespace {

wxString ListText(const std::string& text) { return wxString::FromUTF8(text); }
std::string Utf8(const wxString& text) { return text.utf8_string(); }

// The cell text that paints a cell in the button-face colour: what cannot be edited.
std::string GreyMark() {
  const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  // The colour goes in as one decimal number with red in the lowest byte: a face of 240, 240, 240
  // gives 240 + 61440 + 15728640, so the mark is "#15790320".
  return "#" + std::to_string(face.Red() + 256 * face.Green() + 65536 * face.Blue());
}

}  // namespace

// The column table and the rows are held by reference, so both must outlive the dialog; the caller
// reads the edited rows after it closes.
CDialogLIBDLG::CDialogLIBDLG(wxWindow* parent, std::vector<PartsListColumn>& columns, std::vector<PartsListRow>& rows,
                             DialogServices& services, const std::string& title, int language)
    : ProgramDialog(parent, wxID_ANY, "$PARTSLIST", wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      columns_(columns),
      rows_(rows),
      table_(columns, rows),
      services_(services),
      title_(title),
      language_(language) {
  summary_ = new wxStaticText(this, kSummary, "$PARTNUMANDHEAT1");
  auto* columnsButton = new wxButton(this, kColumnsButton, "$SHOWCOLUMN2");
  list_ = new CListCtrl2(this, kList);
  list_->GridLines = 1;
  // The editor is a child of the list, so the position OpenEditor gives it counts from the list's
  // corner, not the dialog's.
  editor_ = new wxComboBox(list_, kEditor, "", wxPoint(0, 0), wxSize(100, -1), 0, nullptr, wxCB_DROPDOWN);
  editor_->Hide();

  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(summary_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
  top->Add(columnsButton, 0);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_CANCEL, "$CANCEL"), 0, wxRIGHT, 6);
  auto* ok = new wxButton(this, wxID_OK, wxString::FromUTF8(TranslateText("$OK")));
  ok->SetDefault();  // Enter in the cell editor stores the cell (OnOk)
  buttons->Add(ok, 0);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(top, 0, wxEXPAND | wxALL, 8);
  sizer->Add(list_, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
  sizer->Add(buttons, 0, wxEXPAND | wxALL, 8);
  SetSizer(sizer);
  // As wide as a list of the usual columns wants, on a screen that holds it; on a
  // smaller one no wider than the screen, the list scrolling sideways, so that OK and
  // Cancel stay in reach.
  SetMinSize(FromDIP(wxSize(400, 200)));
  // The 1000 by 480 is meant for the whole window, so the border and title are taken off before
  // the client size is set.
  const wxSize frame = GetSize() - GetClientSize();
  wxSize client = FromDIP(wxSize(1000, 480)) - frame;
  client.DecTo(DialogClientRoom(*this));
  SetClientSize(client);

  Bind(EVT_LIST2_LEFT_UP, &CDialogLIBDLG::OnListUp, this);
  Bind(EVT_LIST2_COLUMN_CLICK, [this](wxCommandEvent& event) {
    // The selection the list shows is the rows' flags; they move with their rows.
    if (editor_->IsShown()) CancelEdit();
    table_.SetFlags(ListSelection());
    table_.SortBy(event.GetInt());
    FillPartsList(false);
    list_->ShowSortArrow(table_.SortColumn(), table_.SortUpwards());
  });
  // Escape cancels the edit of a cell before it would cancel the list.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE && editor_->IsShown()) {
      CancelEdit();
      return;
    }
    // Other keys, and Escape with no cell being edited, go on to the usual handling, where Escape
    // cancels the dialog.
    event.Skip();
  });
  // Mouse events do not travel up to parent windows, so the handler sits on the window that holds
  // the rows. The menu pops up on the dialog, which is where its command is bound.
  list_->rowsWindow()->Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent&) {
    wxMenu menu;
    menu.Append(kCsvOutput, ListText(GetHost().TranslateText("$CSVOUTPUT", language_)));

    PopupMenu(&menu);
  });
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { OnCsvOutput(); }, kCsvOutput);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnColumnSettings(); }, kColumnsButton);

  BuildColumns();
  // Opening the list also clears the selection of the listed parts on the board, because the reset
  // is applied to the document.
  FillPartsList(true);
  TranslateWindow(this);
}

// Each column is as wide as its caption plus a margin scaled to the screen, with extra room for
// the model number and heating columns. At a scale of 1.5, a model number caption of 60 pixels
// gives 60 + 22 + 120 = 202. Cell texts are not measured.
void CDialogLIBDLG::BuildColumns() {
  list_->DeleteAllColumns();
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  const double dpi = GetDPIScaleFactor();
  for (int c = 0; c < table_.VisibleCount(); ++c) {
    const PartsListColumn& column = table_.Column(c);
    int width = dc.GetTextExtent(ListText(column.caption)).x + static_cast<int>(15 * dpi);
    if (column.key == keys::kModelNumber) width += static_cast<int>(80 * dpi);
    if (column.key == keys::kIsHeating) width += static_cast<int>(20 * dpi);
    if (column.key == keys::kIdentity) width = 0;  // present, never seen
    list_->InsertColumn(c, column.caption, width);
  }
}

void CDialogLIBDLG::FillPartsList(bool resetFlags) {
  list_->DeleteAllItems();
  const std::string grey = GreyMark();
  for (int r = 0; r < table_.RowCount(); ++r) {
    // The first column's text comes with the new row, which is why the loop below starts at 1.
    // With no visible column there is no cell to ask for, and the row gets an empty text.
    list_->InsertItem(r, table_.VisibleCount() > 0 ? table_.CellText(r, 0) : std::string());
    for (int c = 1; c < table_.VisibleCount(); ++c) {
      list_->SetItemText(r, c, table_.CellGreyed(r, c) ? grey : table_.CellText(r, c));
    }
  }
  // The flags are cleared before they are applied, so that the document receives the empty
  // selection and not the previous one.
  if (resetFlags) {
    table_.SetFlags(std::vector<bool>(rows_.size(), false));
    ApplySelectionToParts();
  }
  // The rows were all inserted anew, so the list has to be given its selection back from the
  // table's flags.
  SelectInList(table_.Flags());
  summary_->SetLabel(ListText(table_.SummaryText()));
}

std::vector<bool> CDialogLIBDLG::ListSelection() const {
  std::vector<bool> selection;
  for (int r = 0; r < list_->GetItemCount(); ++r) selection.push_back(list_->IsItemSelected(r));
  return selection;
}

void CDialogLIBDLG::SelectInList(const std::vector<bool>& selection) {
  // Stops at the shorter of the two, so a selection that does not match the number of rows is
  // never read past its end.
  for (int r = 0; r < list_->GetItemCount() && r < static_cast<int>(selection.size()); ++r) {
    list_->SetItemSelected(r, selection[r]);
  }
}

void CDialogLIBDLG::ApplySelectionToParts() {
  // The document is changed before the commit announces it, so whatever follows the commit sees
  // the new selection.
  table_.ApplySelection(services_.doc());
  services_.Commit(Change::Selection);
}

// The list has moved its selection by the time the button comes up.
void CDialogLIBDLG::OnListUp(OwnerDrawnListEvent& event) {
  int column = -1;
  const int row = list_->HitTest(event.point(), &column);
  // An empty text stands for no open editor as well as for an emptied one; the table is given no
  // other sign from here.
  const std::string typed = editor_->IsShown() ? Utf8(editor_->GetValue()) : std::string();
  // The table judges the click together with the selection and the typed text; the lines below
  // only act on the outcome, which may open, refuse or store an edit.
  const PartsListTable::ClickResult click = table_.Click(row, column, ListSelection(), typed);
  if (click.editorOpened) OpenEditor(row, column);
  if (click.refused) RefuseEdit(*click.refused);
  if (click.stored) {
    editor_->Hide();
    FillPartsList(false);
  }
  // Comes after the refill, which selects by the table's flags: the selection the click decided on
  // has the last word.
  SelectInList(click.selection);
  ApplySelectionToParts();
}

void CDialogLIBDLG::OpenEditor(int row, int column) {
  // The choices belong to one column, so those of the previously edited column must go first.
  editor_->Clear();
  for (const std::string& choice : table_.Choices(column)) editor_->Append(ListText(choice));
  editor_->SetValue(ListText(table_.CellText(row, column)));
  const wxRect rowRect = list_->GetItemRect(row);
  // The left edge is the row's own plus the widths of the columns before the cell. With the row at
  // 0 and widths 100, 80 and 60, column 2 starts at 180. A column of width 0 adds nothing.
  int left = rowRect.x;
  for (int c = 0; c < column; ++c) left += list_->GetColumnWidth(c);
  // At least wide enough to show a number beside the drop-down button.
  editor_->SetSize(left, rowRect.y, std::max(list_->GetColumnWidth(column), FromDIP(110)), -1);
  editor_->Show();
  editor_->Raise();
  editor_->SetFocus();
  editor_->SelectAll();
}

// The text is checked before anything is stored. A refusal drops the pending edit and leaves the
// rows alone; otherwise the editor is hidden, the value stored and the list refilled with its
// flags kept.
bool CDialogLIBDLG::StoreEditedValues() {
  const std::string typed = Utf8(editor_->GetValue());
  if (const auto refused = table_.EditRefusal(typed)) {
    table_.DropEdit();
    RefuseEdit(*refused);
    return false;
  }
  editor_->Hide();
  table_.StoreEdit(typed);
  FillPartsList(false);
  return true;
}

void CDialogLIBDLG::RefuseEdit(const UiMessage& refusal) {
  // Hidden first: the message box takes the focus, and the cell under the editor shows
  // the value it kept.
  editor_->Hide();
  services_.ShowMessage(refusal);
  list_->SetFocus();
}

void CDialogLIBDLG::CancelEdit() {
  table_.DropEdit();
  editor_->Hide();
  list_->SetFocus();
}

// The button has two meanings, told apart by whether the cell editor is shown. Only without an
// open editor does it end the dialog with wxID_OK, which lets the caller write the rows into the
// parts.
void CDialogLIBDLG::OnOk() {
  if (!editor_->IsShown()) {
    EndModal(wxID_OK);
    return;
  }
  // OK (or Enter) while a cell is edited stores the cell; the list stays open.
  StoreEditedValues();
  // A refused text causes no refill, so the selection is set from the flags here for both
  // outcomes.
  SelectInList(table_.Flags());
}

void CDialogLIBDLG::OnColumnSettings() {
  CDialogLIBSEL dialog(this, columns_, language_);
  // On Cancel an open cell editor, the columns and the row selection all stay as they were.
  if (dialog.ShowModal() != wxID_OK) return;
  editor_->Hide();
  // The table must work out its visible columns first, since building the headings and filling the
  // cells both ask it for them. The refill then starts with no row selected.
  table_.RebuildColumns();
  BuildColumns();
  FillPartsList(true);
}

void CDialogLIBDLG::OnCsvOutput() {
  // The save dialog itself asks before an existing file is replaced, so WriteCsv does not ask
  // again.
  wxFileDialog ask(this, wxEmptyString, wxEmptyString, ListText(PartsListCsvFileName(title_, language_)),
                   ListText(TranslateText("$CSVFILTER")), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (ask.ShowModal() != wxID_OK) return;
  WriteCsv(Utf8(ask.GetPath()));
}

bool CDialogLIBDLG::WriteCsv(const std::string& path) {
  std::string error;
  // Writes the dialog's working rows, not the parts of the document.
  if (WritePartsListCsv(path, columns_, rows_, &error)) return true;
  services_.ShowMessage(UiMessage::Key("$PARTSLISTNOTWRITTEN", {path, error}));
  return false;
}

// The ticks live in checks_ while the dialog is open; the caller's column table is written only by
// OK, so Cancel has nothing to undo.
CDialogLIBSEL::CDialogLIBSEL(wxWindow* parent, std::vector<PartsListColumn>& columns, int language)
    : ProgramDialog(parent, wxID_ANY, "$PROPCOLUMN", wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      columns_(columns),
      checks_(columns),
      language_(language) {
  auto* list =
      new wxScrolledWindow(this, kChecks, wxDefaultPosition, FromDIP(wxSize(320, 420)), wxVSCROLL | wxBORDER_SUNKEN);
  auto* rows = new wxBoxSizer(wxVERTICAL);
  const int pitch = FromDIP(30);
  // Entry 0, the identity column, gets no box, so boxes_ lags the entries by one: entry 3 has the
  // id 1003 and is boxes_[2].
  for (int i = 1; i < checks_.Count(); ++i) {
    auto* box = new wxCheckBox(list, kFirstCheck + i, ListText(columns[i].caption));
    box->SetMinSize(wxSize(-1, pitch));
    box->Bind(wxEVT_CHECKBOX, [this, i](wxCommandEvent& event) { checks_.SetChecked(i, event.IsChecked()); });
    rows->Add(box, 0, wxLEFT, FromDIP(10));
    boxes_.push_back(box);
  }
  list->SetSizer(rows);
  list->SetScrollRate(0, pitch);  // a line is a row
  ShowChecks();
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, kDefault, "$DEFAULT"), 0);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_CANCEL, "$CANCEL"), 0, wxRIGHT, 6);
  auto* ok = new wxButton(this, wxID_OK, wxString::FromUTF8(TranslateText("$OK")));
  ok->SetDefault();
  buttons->Add(ok, 0);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(this, wxID_ANY, "$SHOWCOLUMN1"), 0, wxALL, 8);
  sizer->Add(list, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
  sizer->Add(buttons, 0, wxEXPAND | wxALL, 8);
  SetSizer(sizer);
  // The list scrolls: the dialog does not grow to hold every row.
  SetSize(FromDIP(wxSize(360, 560)));

  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        // Default resets only the ticks; the column table keeps its state until OK.
        checks_.ResetToDefaults(language_);
        ShowChecks();
      },
      kDefault);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        // Applied before the dialog ends, because the list rebuilds itself from the column table
        // as soon as it sees wxID_OK.
        checks_.Apply(columns_);
        EndModal(wxID_OK);
      },
      wxID_OK);
  TranslateWindow(this);
}

void CDialogLIBSEL::ShowChecks() {
  // Setting a box from code raises no check box event, so this does not write back into checks_.
  for (int i = 1; i < checks_.Count(); ++i) boxes_[i - 1]->SetValue(checks_.Checked(i));
}

void ShowPartsList(WindowServices& frame) {
  Document& doc = frame.document();
  AppState& app = frame.appState();
  DialogServices& services = frame.dialogServices();
  // The list edits these rows and not the parts, so leaving it with Cancel loses only the rows.
  std::vector<PartsListRow> rows = BuildPartsListRows(doc, doc.Settings.DrawResult != 0, doc.Display.DigitTemp);
  // Declared outside the block because the commits below must come after the suspension has ended
  // with it.
  int changed = 0;
  {
    // Selecting rows redraws the board without results and without recalculating.
    const CalculationTrigger::Suspend suspend(doc);
    CDialogLIBDLG dialog(&frame.mainWindow(), app.PartsListColumns, rows, services, doc.Settings.Title, app.UILanguage);
    // Where the edit dialogs come up, clear of the menu and the button strip; left to
    // itself a window manager puts a list this wide in the screen's corner over both.
    frame.PlaceEditDialog(dialog);
    // Takes the position just set by PlaceEditDialog, so it has to follow that call.
    KeepProgramPlacement(dialog, dialog.GetPosition());
    if (dialog.ShowModal() == wxID_OK) changed = ReadBackPartsListRows(doc, rows);
  }
  if (changed > 0) {
    services.Commit(Change::Objects | Change::ObjectValues);
  } else {
    // Also reached after Cancel, or after OK with nothing changed: the board was redrawn without
    // results while the list was open and needs drawing again.
    services.Commit(Change::Display);
  }
}
