#pragma once
// The windows of the parts library, made with the main frame and kept until it goes:
// the user library page (a tab of the property window), the register dialog and the
// library dialog (both modeless, made hidden). The button bar's Library command shows
// the library dialog.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <wx/panel.h>

#include "gui/widgets/program_dialog.h"
#include "library/csv_library.h"
#include "forms/library_parts.h"
#include "forms/library_tree.h"
#include "model/host.h"

class WindowServices;
class CWndColorCheckTree;
class CDialogNEWLIB;
class CDialogPropRegist;
class wxButton;
class wxChoice;
class wxCommandEvent;
class wxListCtrl;
class wxTextCtrl;
struct EnvSettings;

// The text of a language key for a label; labels are made translated, so that the
// sizers measure the text shown.
inline wxString LibraryText(const char* key) { return wxString::FromUTF8(TranslateText(key)); }

// Control ids of the library windows.
namespace library_ids {
enum : int {
  kRegister = 1038,
  kPlace = 1039,
  kModifyPath = 1040,
  kOpenFolder = 1041,
  kUpdate = 1042,
  kCsv = 1048,
  kFolder = 1166,
  kFolderLabel = 1168,
  // The register dialog.
  kOk = 1017,
  kCancel = 1018,
  kObjectList = 1164,
  kEntryName = 1165,
  // The library dialog.
  kSearch = 1017,
  kPreview = 1018,
  kValueList = 1173,
  kPartList = 1174,
  kMode = 1175,
  kSearchText = 1176,
  kColumn = 1177,
  kReference = 1178,
  kThermalModel = 1179,
  kCreate = 1180,
  kThermalModelLabel = 1182,
};
}  // namespace library_ids

// The user library page: the library folder, its tree, and the commands.
class CDialogPropLibrary : public wxPanel {
 public:
  CDialogPropLibrary(wxWindow* parent, WindowServices& frame, EnvSettings& env);

  // Scans the folder into the tree, shows the folder, relists the register dialog
  // and sets the buttons.
  void Refresh();
  // After a model or selection change: the register dialog's list and the buttons
  // (the folder is scanned again only on Refresh).
  void FollowModel();
  void FillLibraryTree();
  void UpdateButtonStates();

  const std::vector<LibraryNode>& nodes() const { return nodes_; }
  // The keys of the selected tree nodes, in tree order.
  std::vector<std::string> SelectedKeys() const;
  CWndColorCheckTree* tree() const { return tree_; }
  std::filesystem::path LibraryFolder() const;

  // Set by the library windows: the register and library dialogs.
  CDialogPropRegist* registerDialog = nullptr;
  CDialogNEWLIB* libraryDialog = nullptr;

 private:
  void OnRegister();
  void OnPlaceLibraryEntries();
  void OnModifyPath();
  void OnOpenLibraryFolder();
  void OnSelectCsvLibrary();
  void OnTreeSelect(wxCommandEvent& event);
  void OnTreeOpen(wxCommandEvent& event);

  WindowServices& frame_;
  EnvSettings& env_;
  std::vector<LibraryNode> nodes_;
  wxTextCtrl* folder_ = nullptr;
  CWndColorCheckTree* tree_ = nullptr;
  wxButton* register_ = nullptr;
  wxButton* place_ = nullptr;
};

// The register dialog: the selected objects and the new item's name.
class CDialogPropRegist : public ProgramDialog {
 public:
  CDialogPropRegist(wxWindow* parent, WindowServices& frame, CDialogPropLibrary& page);

  // Relists the selected objects and makes the entry name unique.
  void ListSelectedParts();
  void UpdateName();
  const std::vector<std::string>& names() const { return names_; }
  void OnRegister();

 private:
  WindowServices& frame_;
  CDialogPropLibrary& page_;
  std::vector<std::string> names_;
  wxTextCtrl* list_ = nullptr;
  wxTextCtrl* name_ = nullptr;
};

// The library dialog: parts of the CSV library or items of the user library, made
// into board objects by Preview and Create.
class CDialogNEWLIB : public ProgramDialog {
 public:
  CDialogNEWLIB(wxWindow* parent, WindowServices& frame, CDialogPropLibrary& page, EnvSettings& env);

  // Reads the CSV library at `path` and fills the column chooser, the value list and the
  // part list from it at once (empty when it cannot be read, which gives false and
  // shows why in a box).
  bool LoadCsvLibrary(const std::string& path);
  // Reads the CSV library again when its file changed since it was read (the dialog's
  // opening, the library page's Update); true when it read it. Nothing is read before
  // the dialog first shows.
  bool ReloadIfChanged();
  // The CSV library of the settings is read when the dialog first shows, never at the
  // start: a start waits for no library, and a bad one is told where it is used.
  bool Show(bool show = true) override;
  bool CsvLibraryRead() const { return read_.has_value(); }
  void FillValueList();
  void FillPartList();
  void SyncSelectionFields();
  void UpdateTypeControls();
  void OnPreview();
  void OnCreate();
  // Escape and the close box: the preview goes, the dialog hides.
  void OnCancel();

  const CsvLibrary& library() const { return library_; }
  const LibraryPreview& preview() const { return preview_; }

 private:
  void OnSearch();
  LibraryPartOrder Order() const;
  std::vector<std::string> SelectedTexts(wxListCtrl* list) const;

  WindowServices& frame_;
  CDialogPropLibrary& page_;
  EnvSettings& env_;
  CsvLibrary library_;
  // The file the library was read from as it was then: path, time of its last change
  // and size (none when it could not be found).
  struct FileStamp {
    std::string path;
    std::filesystem::file_time_type changed{};
    std::uintmax_t size = 0;
    bool operator==(const FileStamp& o) const { return path == o.path && changed == o.changed && size == o.size; }
  };
  static FileStamp StampOf(const std::string& path);
  // Nothing until the library is first read, then the file it was read from last.
  std::optional<FileStamp> read_;
  LibraryPreview preview_;
  std::string search_;
  wxChoice* mode_ = nullptr;
  wxTextCtrl* searchText_ = nullptr;
  wxChoice* column_ = nullptr;
  wxListCtrl* values_ = nullptr;
  wxListCtrl* parts_ = nullptr;
  wxTextCtrl* reference_ = nullptr;
  wxChoice* model_ = nullptr;
  wxWindow* modelLabel_ = nullptr;
};

// The three windows of the main frame.
class LibraryWindows {
 public:
  explicit LibraryWindows(WindowServices& frame);
  LibraryWindows(const LibraryWindows&) = delete;
  LibraryWindows& operator=(const LibraryWindows&) = delete;

  CDialogPropLibrary& page() const { return *page_; }
  CDialogPropRegist& registerDialog() const { return *register_; }
  CDialogNEWLIB& libraryDialog() const { return *library_; }
  // Shows the library dialog (the button bar's Library command).
  void ShowLibraryDialog();

 private:
  CDialogPropLibrary* page_;
  CDialogPropRegist* register_;
  CDialogNEWLIB* library_;
};
