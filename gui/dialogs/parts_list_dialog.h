#pragma once
// The parts list (modal): every component of the board in one owner-drawn table with
// the visible columns of the process-wide column table, a summary line of the parts
// count and total heat, a combo box that edits a cell of all selected rows at once,
// the column dialog, and CSV output from the list's context menu. Row selection
// selects the parts on the board at once; the values reach the parts only after OK,
// through the opener (ShowPartsList). The rules are forms/parts_list_table.h.

#include <string>
#include <vector>

#include "forms/parts_list_table.h"
#include "gui/widgets/program_dialog.h"

class CListCtrl2;
class OwnerDrawnListEvent;
class WindowServices;
class DialogServices;
class wxCheckBox;
class wxComboBox;
class wxStaticText;

namespace parts_list_ids {
constexpr int kList = 1171;
constexpr int kEditor = 1711;
constexpr int kSummary = 2222;
constexpr int kColumnsButton = 1017;
constexpr int kCsvOutput = 20020;
constexpr int kChecks = 1173;
constexpr int kDefault = 3;
constexpr int kFirstCheck = 1000;  // the check box of column entry i is kFirstCheck + i
}  // namespace parts_list_ids

class CDialogLIBDLG : public ProgramDialog {
 public:
  CDialogLIBDLG(wxWindow* parent, std::vector<PartsListColumn>& columns, std::vector<PartsListRow>& rows,
                DialogServices& services, const std::string& title, int language);

  CListCtrl2* list() const { return list_; }
  wxComboBox* editor() const { return editor_; }
  wxStaticText* summary() const { return summary_; }
  PartsListTable& table() { return table_; }

  // Writes the list as CSV to `path`; false after telling the user it failed.
  bool WriteCsv(const std::string& path);

 private:
  void BuildColumns();
  // Refills the cells, greys what does not apply and updates the summary; with
  // `resetFlags`, no row is flagged and the listed parts are deselected.
  void FillPartsList(bool resetFlags);
  void OnListUp(OwnerDrawnListEvent& event);
  void OpenEditor(int row, int column);
  // False when the edited column refuses the text: the edit is dropped, the cell keeps
  // its value.
  bool StoreEditedValues();
  // Says why the text was refused and closes the editor; the cells keep their values.
  void RefuseEdit(const UiMessage& refusal);
  // Escape while a cell is edited: the editor closes and the cell keeps its value.
  void CancelEdit();
  void ApplySelectionToParts();
  void SelectInList(const std::vector<bool>& selection);
  std::vector<bool> ListSelection() const;
  void OnOk();
  void OnColumnSettings();
  void OnCsvOutput();

  std::vector<PartsListColumn>& columns_;
  std::vector<PartsListRow>& rows_;
  PartsListTable table_;
  DialogServices& services_;
  std::string title_;
  int language_;
  CListCtrl2* list_;
  wxComboBox* editor_;
  wxStaticText* summary_;
};

// The column dialog: one check box per column of the table in a list that scrolls by
// rows (the identity column is not offered), OK, Cancel and Default.
class CDialogLIBSEL : public ProgramDialog {
 public:
  CDialogLIBSEL(wxWindow* parent, std::vector<PartsListColumn>& columns, int language);

 private:
  void ShowChecks();

  std::vector<PartsListColumn>& columns_;
  PartsListColumnChecks checks_;
  int language_;
  std::vector<wxCheckBox*> boxes_;  // of entries 1, 2, ...
};

// The button bar's Parts List command: builds the rows, shows the list with the result
// display and automatic recalculation off, and after OK writes the edited values into
// the parts and registers a model change (a recalculation in result mode).
void ShowPartsList(WindowServices& frame);
