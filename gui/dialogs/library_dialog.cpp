/*
 * Lets the user pick parts from a CSV library or from the user library's folder and preview or
 * create them in the document. Each choice feeds the next: the filter column fills the value list,
 * the selected values fill the part list, and the selected parts propose the reference and the
 * thermal models. search_ narrows the CSV parts until another choice clears it. Preview and Create
 * hand the controls' state to preview_ as one order, and Cancel takes the preview away again.
 */
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/dialogs/library_windows.h"
#include "gui/widgets/message_boxes.h"
#include "gui/widgets/window_services.h"
#include "model/host.h"
#include "shell/env_settings.h"

namespace ids = library_ids;

namespace {

// Empties a report list and gives it the columns (title, width at 96 dpi).
void ResetColumns(wxListCtrl* list, std::initializer_list<std::pair<std::string, int>> columns) {
  // ClearAll drops the columns along with the rows, so the new ones can count from 0 again. The
  // selection goes too, so whatever depends on it has to be filled afterwards.
  list->ClearAll();
  int c = 0;
  for (const auto& [title, width] : columns) {
    list->InsertColumn(c++, wxString::FromUTF8(title), wxLIST_FORMAT_LEFT, list->FromDIP(width));
  }
}

// A second text needs a list that was given a second column, as the value list is.
void AddRow(wxListCtrl* list, const std::string& first, const std::string& second = std::string()) {
  const long row = list->InsertItem(list->GetItemCount(), wxString::FromUTF8(first));
  if (!second.empty()) list->SetItem(row, 1, wxString::FromUTF8(second));
}

}  // namespace

// Builds the controls and selects the CSV mode, but reads no library: the lists stay empty until
// the first Show.
CDialogNEWLIB::CDialogNEWLIB(wxWindow* parent, WindowServices& frame, CDialogPropLibrary& page, EnvSettings& env)
    : ProgramDialog(parent, wxID_ANY, LibraryText("$I/O"), wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      frame_(frame),
      page_(page),
      env_(env) {
  const int gap = FromDIP(4);
  auto* all = new wxBoxSizer(wxVERTICAL);
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(new wxStaticText(this, wxID_ANY, LibraryText("$SHOWCONTENTS")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
  mode_ = new wxChoice(this, ids::kMode);
  top->Add(mode_, 1, wxRIGHT, gap);
  searchText_ = new wxTextCtrl(this, ids::kSearchText, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
  top->Add(searchText_, 1, wxRIGHT, gap);
  top->Add(new wxButton(this, ids::kSearch, LibraryText("$SEARCHING")));
  all->Add(top, 0, wxEXPAND | wxALL, gap);

  auto* lists = new wxBoxSizer(wxHORIZONTAL);
  auto* filter = new wxBoxSizer(wxVERTICAL);
  column_ = new wxChoice(this, ids::kColumn);
  filter->Add(column_, 0, wxEXPAND | wxBOTTOM, gap);
  values_ = new wxListCtrl(this, ids::kValueList, wxDefaultPosition, FromDIP(wxSize(180, 260)), wxLC_REPORT);
  filter->Add(values_, 1, wxEXPAND);
  lists->Add(filter, 1, wxEXPAND | wxRIGHT, gap);
  parts_ = new wxListCtrl(this, ids::kPartList, wxDefaultPosition, FromDIP(wxSize(220, 260)), wxLC_REPORT);
  lists->Add(parts_, 1, wxEXPAND);
  all->Add(lists, 1, wxEXPAND | wxLEFT | wxRIGHT, gap);

  auto* fields = new wxFlexGridSizer(2, gap, gap);
  fields->AddGrowableCol(1);
  fields->Add(new wxStaticText(this, wxID_ANY, LibraryText("$REFKIGOU")), 0, wxALIGN_CENTER_VERTICAL);
  reference_ = new wxTextCtrl(this, ids::kReference, "");
  fields->Add(reference_, 1, wxEXPAND);
  modelLabel_ = new wxStaticText(this, ids::kThermalModelLabel, LibraryText("$HEATMODEL"));
  fields->Add(modelLabel_, 0, wxALIGN_CENTER_VERTICAL);
  model_ = new wxChoice(this, ids::kThermalModel);
  fields->Add(model_, 1, wxEXPAND);
  all->Add(fields, 0, wxEXPAND | wxALL, gap);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, ids::kPreview, LibraryText("$PREVIEW")), 0, wxRIGHT, gap);
  buttons->Add(new wxButton(this, ids::kCreate, LibraryText("$CREATE")));
  all->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
  SetSizerAndFit(all);

  // The positions of these two entries are compared with kCsvLibraryMode and kUserLibraryMode, so
  // their order must match the constants.
  mode_->Append(wxString::FromUTF8(TranslateText("$CSVLIB")));
  mode_->Append(wxString::FromUTF8(TranslateText("$USERSETTING")));
  mode_->SetSelection(kCsvLibraryMode);
  UpdateTypeControls();

  Bind(
      wxEVT_CHOICE,
      [this](wxCommandEvent&) {
        // The part list now comes from the other source, so the old search and the fields proposed
        // for the old selection no longer apply.
        search_.clear();
        FillPartList();
        SyncSelectionFields();
        UpdateTypeControls();
      },
      ids::kMode);
  // Several values can be selected at once, so a deselection changes the part list just as a
  // selection does.
  const auto valuesClicked = [this](wxListEvent&) {
    search_.clear();
    FillPartList();
    SyncSelectionFields();
  };
  values_->Bind(wxEVT_LIST_ITEM_SELECTED, valuesClicked);
  values_->Bind(wxEVT_LIST_ITEM_DESELECTED, valuesClicked);
  parts_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { SyncSelectionFields(); });
  parts_->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { SyncSelectionFields(); });
  Bind(
      wxEVT_CHOICE,
      [this](wxCommandEvent&) {
        search_.clear();
        FillValueList();
      },
      ids::kColumn);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnSearch(); }, ids::kSearch);
  searchText_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnSearch(); });
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnPreview(); }, ids::kPreview);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnCreate(); }, ids::kCreate);
  // The close box takes the same way as Escape: the preview is removed and the dialog is hidden,
  // not destroyed, ready to be shown again.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
  // The dialog has no Cancel button for Escape to press: Escape cancels itself.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE) {
      OnCancel();
    } else {
      // Without this the other keys would never reach the control that has the focus.
      event.Skip();
    }
  });
}

// The error-code overloads do not throw. A file that cannot be examined gets an empty time and
// size 0, so its disappearance or return shows up as a change of stamp.
CDialogNEWLIB::FileStamp CDialogNEWLIB::StampOf(const std::string& path) {
  FileStamp stamp;
  stamp.path = path;
  std::error_code error;
  stamp.changed = std::filesystem::last_write_time(path, error);
  if (error) stamp.changed = {};
  stamp.size = std::filesystem::file_size(path, error);
  if (error) stamp.size = 0;
  return stamp;
}

// The library is read before the window appears, so it opens with its lists filled. A failed read
// sets read_ too, so later showings do not try again; ReloadIfChanged does once the file's stamp
// differs.
bool CDialogNEWLIB::Show(bool show) {
  if (show && !read_) LoadCsvLibrary(env_.CSVLIBPATH);
  return ProgramDialog::Show(show);
}

bool CDialogNEWLIB::ReloadIfChanged() {
  // Before its first showing the library has not been read at all, and that showing reads it.
  if (!read_ || StampOf(read_->path) == *read_) return false;
  LoadCsvLibrary(read_->path);
  return true;
}

bool CDialogNEWLIB::LoadCsvLibrary(const std::string& path) {
  // Stamped before the read, so a file rewritten while it is being read differs from its stamp and
  // is read again by the next ReloadIfChanged. That method passes read_'s own path: StampOf copies
  // it before read_ is assigned, so `path` still reads the same afterwards.
  read_ = StampOf(path);
  const bool loaded = library_.Load(path);
  if (!library_.LoadError().empty()) ShowMessageBox(library_.LoadError());
  if (const std::string note = library_.UnlistedRowsNote(); !note.empty()) ShowMessageBox(note);
  column_->Clear();
  for (const std::string& name : library_.FilterColumns(TranslateText("$ALLA"))) {
    column_->Append(wxString::FromUTF8(name));
  }
  column_->SetSelection(0);
  // The lists show the library just read (an empty one when it could not be).
  search_.clear();
  // The order matters: the part list reads the selection of the value list, and the fields read
  // that of the part list.
  FillValueList();
  FillPartList();
  SyncSelectionFields();
  return loaded;
}

void CDialogNEWLIB::FillValueList() {
  if (column_->GetSelection() == wxNOT_FOUND) return;
  const std::string chosen = column_->GetStringSelection().utf8_string();
  const std::string all = TranslateText("$ALLA");
  // The choice is a column of the library or the entry for all; with anything else the list stays
  // as it was.
  const bool named = library_.FindColumn(chosen) >= 0;
  if (!named && chosen != all) return;
  ResetColumns(values_, {{named ? chosen : all, 120}, {TranslateText("$NUMBERA"), 40}});
  // The count's title ("Number") is wider than its figures: the column shows it whole.
  values_->SetColumnWidth(1, wxLIST_AUTOSIZE_USEHEADER);
  for (const CsvLibrary::ValueGroup& group : library_.ValueList(chosen, all)) {
    AddRow(values_, group.value, std::to_string(group.count));
  }
}

// The first-column texts in row order. With rows 1 and 4 selected the search starts at -1, finds
// 1, then 4, then -1, which ends it.
std::vector<std::string> CDialogNEWLIB::SelectedTexts(wxListCtrl* list) const {
  std::vector<std::string> texts;
  for (long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
       row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
    texts.push_back(list->GetItemText(row).utf8_string());
  }
  return texts;
}

// Fills from the library folder in user mode, otherwise from the CSV library by column, selected
// values and search.
void CDialogNEWLIB::FillPartList() {
  if (mode_->GetSelection() == kUserLibraryMode) {
    ResetColumns(parts_, {{TranslateText("$0025"), 200}});
    for (const LibraryNode& node : BuildLibraryItemList(page_.LibraryFolder(), TranslateText("$I/O"))) {
      // The tree's nodes of other kinds are no parts and are left out.
      if (node.kind == kLibraryItemNode) AddRow(parts_, node.key);
    }
    return;
  }
  std::vector<std::string> names;
  const std::string chosen = column_->GetSelection() == wxNOT_FOUND ? "" : column_->GetStringSelection().utf8_string();
  // The list is emptied only after this succeeds, so a refusal leaves the rows and their selection
  // standing.
  if (!library_.PartList(chosen, SelectedTexts(values_), TranslateText("$ALLA"), search_, names)) return;
  ResetColumns(parts_, {{TranslateText("$PTProductName"), 140}});
  for (const std::string& name : names) AddRow(parts_, name);
}

void CDialogNEWLIB::SyncSelectionFields() {
  const CsvLibrary::Proposal proposal = library_.Propose(SelectedTexts(parts_));
  // ChangeValue sends no text event. The proposal replaces whatever was typed there, each time the
  // selection changes.
  reference_->ChangeValue(wxString::FromUTF8(proposal.reference));
  // The model is kept by its text, not its position, because the list is rebuilt and its third
  // entry comes and goes. If that entry was chosen and the next part has no user-defined model,
  // the text is not found and the first model is taken.
  const wxString kept = model_->GetStringSelection();
  model_->Clear();
  for (const char* key : {"$THEMCND", "$THEMRDG"}) model_->Append(wxString::FromUTF8(TranslateText(key)));
  if (proposal.userDefined) model_->Append(wxString::FromUTF8(TranslateText("$USERSETTING")));
  const int again = kept.empty() ? wxNOT_FOUND : model_->FindString(kept, true);
  model_->SetSelection(again == wxNOT_FOUND ? 0 : again);
}

// In user mode the filter, the value list and the thermal model are hidden, and Layout gives their
// room to the controls that stay.
void CDialogNEWLIB::UpdateTypeControls() {
  const int mode = mode_->GetSelection();
  if (mode == wxNOT_FOUND) return;
  for (wxWindow* control : {static_cast<wxWindow*>(column_), static_cast<wxWindow*>(values_),
                            static_cast<wxWindow*>(model_), modelLabel_}) {
    control->Show(mode == kCsvLibraryMode);
  }
  Layout();
}

void CDialogNEWLIB::OnSearch() {
  // Typed text takes effect only here, by the button or Enter. It then holds until the mode, the
  // column or the value selection changes or the library is read again.
  search_ = searchText_->GetValue().utf8_string();
  FillPartList();
  SyncSelectionFields();
  UpdateTypeControls();
}

LibraryPartOrder CDialogNEWLIB::Order() const {
  LibraryPartOrder order;
  order.mode = mode_->GetSelection() == kUserLibraryMode ? kUserLibraryMode : kCsvLibraryMode;
  order.picked = SelectedTexts(parts_);
  order.reference = reference_->GetValue().utf8_string();
  const int model = model_->GetSelection();
  // The position in the list is the model's number: 0 for $THEMCND, 1 for $THEMRDG, 2 for
  // $USERSETTING when it is offered. SyncSelectionFields must keep that order.
  order.thermalModel = model == wxNOT_FOUND ? kNoThermalModel : model;
  order.libraryFolder = page_.LibraryFolder();
  return order;
}

void CDialogNEWLIB::OnPreview() { ShowMessages(preview_.Preview(frame_.document(), library_, Order())); }

void CDialogNEWLIB::OnCreate() { ShowMessages(preview_.Create(frame_.document(), library_, Order())); }

void CDialogNEWLIB::OnCancel() {
  // The preview goes before the dialog hides, so none stays in the document without its dialog.
  // The lists and selections are kept for the next showing.
  ShowMessages(preview_.Remove(frame_.document()));
  Hide();
}
