/*
 * Builds the library tab and ties its tree and buttons to the document, the settings and two
 * modeless dialogs. Refresh scans the folder into nodes_, and each tree row carries its index
 * there as its Id. SelectedKeys turns the selected rows back into keys, which set the buttons and
 * are what gets placed on the board. LibraryWindows makes the page first, then the dialogs, then
 * hands their pointers to the page, so handlers that use a pointer test it for null.
 */
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <functional>

#include "edit/board_view_control.h"
#include "forms/library_place.h"
#include "forms/library_register.h"
#include "gui/dialogs/library_windows.h"
#include "gui/dialogs/part_dialogs.h"
#include "gui/widgets/color_check_tree.h"
#include "gui/widgets/draw_helpers.h"
#include "gui/widgets/folder_picker.h"
#include "gui/widgets/message_boxes.h"
#include "gui/widgets/window_services.h"
#include "model/host.h"
#include "model/number_format.h"
#include "shell/app_state.h"
#include "shell/env_settings.h"

namespace ids = library_ids;

CDialogPropLibrary::CDialogPropLibrary(wxWindow* parent, WindowServices& frame, EnvSettings& env)
    : wxPanel(parent, wxID_ANY), frame_(frame), env_(env) {
  // The property tabs are shown in the frame's fixed-pitch font: the page is measured in it.
  SetFont(frame.fixedFont());
  const int gap = FromDIP(4);
  auto* all = new wxBoxSizer(wxVERTICAL);
  all->Add(new wxStaticText(this, ids::kFolderLabel, LibraryText("$0039")), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP,
           gap);
  folder_ = new wxTextCtrl(this, ids::kFolder, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
  all->Add(folder_, 0, wxEXPAND | wxALL, gap);
  auto* commands = new wxBoxSizer(wxHORIZONTAL);
  // A label that starts with "$" is a language key and gets translated; "CSV" is shown as it
  // stands.
  const std::pair<int, const char*> top[] = {
      {ids::kCsv, "CSV"}, {ids::kModifyPath, "$MDFY"}, {ids::kOpenFolder, "$OPEN2"}, {ids::kUpdate, "$UPDT"}};
  for (const auto& [id, label] : top) {
    auto* button = new wxButton(this, id, label[0] == '$' ? LibraryText(label) : wxString(label));
    button->SetMinSize(wxSize(FromDIP(30), -1));  // the row shrinks with a narrow pane
    commands->Add(button, 1, wxRIGHT, gap);
  }
  all->Add(commands, 0, wxEXPAND | wxLEFT | wxRIGHT, gap);
  tree_ = new CWndColorCheckTree(this, DpiFactorOf(this), frame.appState().Fonts);
  tree_->SetSize(FromDIP(wxSize(100, 100)));
  ColorCheckTree& nodes = tree_->tree();
  nodes.CheckColumns = 0;
  nodes.SplitMode = 1;  // every "\" starts a level
  nodes.SeparatorKind = 5;
  all->Add(tree_, 1, wxEXPAND | wxALL, gap);
  auto* bottom = new wxBoxSizer(wxHORIZONTAL);
  register_ = new wxButton(this, ids::kRegister, LibraryText("$0085"));
  place_ = new wxButton(this, ids::kPlace, LibraryText("$0097"));
  bottom->Add(register_, 1, wxRIGHT, gap);
  bottom->Add(place_, 1);
  all->Add(bottom, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
  SetSizer(all);

  // Binds a handler without arguments to one button id. Such handlers can also be called directly,
  // as Refresh is by OnModifyPath and LibraryWindows.
  const auto on = [this](int id, void (CDialogPropLibrary::*handler)()) {
    Bind(
        wxEVT_BUTTON, [this, handler](wxCommandEvent&) { (this->*handler)(); }, id);
  };
  on(ids::kRegister, &CDialogPropLibrary::OnRegister);
  on(ids::kPlace, &CDialogPropLibrary::OnPlaceLibraryEntries);
  on(ids::kModifyPath, &CDialogPropLibrary::OnModifyPath);
  on(ids::kOpenFolder, &CDialogPropLibrary::OnOpenLibraryFolder);
  on(ids::kUpdate, &CDialogPropLibrary::Refresh);
  on(ids::kCsv, &CDialogPropLibrary::OnSelectCsvLibrary);
  Bind(EVT_CCT_SELECT, &CDialogPropLibrary::OnTreeSelect, this);
  Bind(EVT_CCT_OPEN, &CDialogPropLibrary::OnTreeOpen, this);
  Bind(EVT_CCT_CHECK, [this](wxCommandEvent&) {
    frame_.boardViewControl().Redraw();
    frame_.RefreshLayerLists();
  });
}

// Worked out from the setting on each call, so a new LIBRARYFOLDER takes effect at the next scan,
// placing or opening with nothing else to update.
std::filesystem::path CDialogPropLibrary::LibraryFolder() const { return LibraryFolderPath(env_.LIBRARYFOLDER); }

// The tree is filled before FollowModel runs, because the button states count the selected keys of
// the new tree.
void CDialogPropLibrary::Refresh() {
  FillLibraryTree();
  // The CSV library is the user's file too: an edit made beside the program shows.
  if (libraryDialog) libraryDialog->ReloadIfChanged();
  // ChangeValue sends no text event, which SetValue would.
  folder_->ChangeValue(wxString::FromUTF8(env_.LIBRARYFOLDER));
  FollowModel();
}

// The register dialog relists first: UpdateButtonStates counts its names(), and the other order
// would judge the buttons by the old selection.
void CDialogPropLibrary::FollowModel() {
  if (registerDialog) registerDialog->ListSelectedParts();
  UpdateButtonStates();
}

// nodes_ and the tree rows must be replaced together. The row made from nodes_[3] has Id 3, and
// SelectedKeys reads nodes_[3].key for it; a new nodes_ under old rows would yield wrong keys.
void CDialogPropLibrary::FillLibraryTree() {
  nodes_ = BuildLibraryItemList(LibraryFolder(), TranslateText("$I/O"));
  ColorTreeItems items;
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    const bool item = nodes_[i].kind == kLibraryItemNode;
    items.Add(nodes_[i].key, static_cast<int>(i), item ? "CABICON" : "FolderOpen", 0, 0);
    // back() is the row just added, so this has to follow Add. Folders get a second icon for the
    // closed state, items keep one.
    if (!item) items.iconsClosed.back() = "FolderClose";
  }
  tree_->SetItems(items, true);
}

// Walks depth first, a parent before its children, which gives tree order. The node kind is not
// tested, so a selected folder adds its key as well.
std::vector<std::string> CDialogPropLibrary::SelectedKeys() const {
  std::vector<std::string> keys;
  // A std::function, since the lambda calls itself by name for the children.
  const std::function<void(const CCOLORMTREEDATA&)> walk = [&](const CCOLORMTREEDATA& node) {
    // An Id outside nodes_ is passed over: with 5 nodes, 0 to 4 count, and -1 or 5 do not.
    if (node.Selected && node.Id >= 0 && node.Id < static_cast<int>(nodes_.size())) keys.push_back(nodes_[node.Id].key);
    for (const auto& child : node.Children) walk(*child);
  };
  walk(*tree_->tree().root());
  return keys;
}

void CDialogPropLibrary::UpdateButtonStates() {
  // Until the register dialog is attached, the page counts as having no selected objects.
  const int objects = registerDialog ? static_cast<int>(registerDialog->names().size()) : 0;
  const LibraryPageButtons states =
      LibraryPageButtonStates(frame_.document(), objects, static_cast<int>(SelectedKeys().size()));
  register_->Enable(states.registerEnabled);
  place_->Enable(states.placeEnabled);
}

void CDialogPropLibrary::OnRegister() {
  if (!registerDialog) return;
  // Relisted before it shows, so the dialog opens on the current selection; Raise brings it
  // forward when it was already open behind another window.
  registerDialog->ListSelectedParts();
  registerDialog->Show();
  registerDialog->Raise();
}

void CDialogPropLibrary::OnPlaceLibraryEntries() {
  Messages messages;
  // The layer is checked before the rotation is asked for, so the user is not questioned about a
  // placing that is then refused.
  if (!CheckPlacingLayer(frame_.document(), messages)) {
    ShowMessages(messages);
    return;
  }
  CDialogLocate rotation(&frame_.mainWindow(), 0);
  const std::optional<int> turns = rotation.Run();
  // Tests whether there is an answer, not its value: Cancel gives none and ends here, while 0
  // quarter turns is an answer and goes on to the placing.
  if (!turns) return;
  PlaceLibraryItems(frame_.document(), SelectedKeys(), *turns, LibraryFolder(), messages);
  ShowMessages(messages);
  // Placing works on the document, so the register list and the buttons are brought up to date
  // afterwards.
  FollowModel();
}

// An empty pick leaves the setting alone, but the page is refreshed either way.
void CDialogPropLibrary::OnModifyPath() {
  std::string picked = BrowseForFolder(env_.LIBRARYFOLDER, this);
  if (!picked.empty()) {
    // The setting ends in a slash: "D:/parts" is stored as "D:/parts/", and a path that already
    // ends in one is not given a second.
    if (picked.back() != '/') picked += '/';
    env_.LIBRARYFOLDER = picked;
  }
  Refresh();
}

void CDialogPropLibrary::OnOpenLibraryFolder() {
  if (env_.LIBRARYFOLDER.empty()) return;
  // Holds back wxWidgets log messages until the function returns, so a failed launch brings up no
  // error box.
  const wxLogNull quiet;
  wxLaunchDefaultApplication(wxString::FromUTF8(LibraryFolder().string()));
}

void CDialogPropLibrary::OnSelectCsvLibrary() {
  // The stored path is split to start the picker on the present file: "D:/parts/list.csv" gives
  // the folder "D:/parts" and the name "list.csv".
  const std::filesystem::path current(env_.CSVLIBPATH);
  const std::string title = TranslateText("$CSVLIBLOCATION");

  wxFileDialog picker(this, wxString::FromUTF8(title), wxString::FromUTF8(current.parent_path().string()),
                      wxString::FromUTF8(current.filename().string()), wxString::FromUTF8(TranslateText("$CSVFILTER")),
                      wxFD_OPEN);
  if (picker.ShowModal() != wxID_OK) return;
  // Stored before loading, so the chosen path stays in the settings even when LoadCsvLibrary
  // returns false.
  env_.CSVLIBPATH = picker.GetPath().utf8_string();
  if (libraryDialog) libraryDialog->LoadCsvLibrary(env_.CSVLIBPATH);
}

// Sets the buttons from the new number of selected keys; nodes_ and the register dialog's list
// stay as they are.
void CDialogPropLibrary::OnTreeSelect(wxCommandEvent& event) {
  LogTrace(FormatText("SEL %d %ld", event.GetInt(), event.GetExtraLong()));
  UpdateButtonStates();
  frame_.boardViewControl().Redraw();
}

void CDialogPropLibrary::OnTreeOpen(wxCommandEvent& event) {
  LogTrace(FormatText("OPN %d %ld", event.GetInt(), event.GetExtraLong()));
}

// The order matters: both dialogs take the page by reference, so it must exist first, and Refresh
// comes last so that it reaches them through the pointers just set. The windows belong to their
// wxWidgets parents, which destroy them; the pointers kept here own nothing.
LibraryWindows::LibraryWindows(WindowServices& frame) {
  EnvSettings& env = frame.appState().EnvSettings;
  wxWindow* tab = &frame.propertyPage(kLibraryTab);
  page_ = new CDialogPropLibrary(tab, frame, env);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(page_, 1, wxEXPAND);
  tab->SetSizer(sizer);
  register_ = new CDialogPropRegist(&frame.mainWindow(), frame, *page_);
  library_ = new CDialogNEWLIB(&frame.mainWindow(), frame, *page_, env);
  page_->registerDialog = register_;
  page_->libraryDialog = library_;
  page_->Refresh();
}

void LibraryWindows::ShowLibraryDialog() {
  // Reloaded before showing, so a changed file is in the lists when the window appears.
  library_->ReloadIfChanged();
  library_->Show();
  library_->Raise();
}
