#pragma once
// The parts list dialog without its window: which columns show, what each cell holds
// and whether it is greyed or editable, the row flags (the rows selected as last taken
// from the list), the in-place editor's state, what a click does, the summary line,
// and the selection handed to the parts. The column dialog's check states are here too.
//
// The table works on the rows and the process-wide column table it is given; neither
// is copied.
#include <optional>
#include <string>
#include <vector>

#include "shell/app_state.h"
#include "forms/parts_list_rows.h"
#include "forms/ui_message.h"

class Document;

class PartsListTable {
 public:
  PartsListTable(const std::vector<PartsListColumn>& columns, std::vector<PartsListRow>& rows);

  // The visible columns follow the column table again (after the column dialog's OK).
  void RebuildColumns();
  int VisibleCount() const { return static_cast<int>(visible_.size()); }
  // The column table's entry of visible column `column`.
  const PartsListColumn& Column(int column) const { return columns_[visible_[column]]; }
  // The visible position of the column with `key`, -1 when it is hidden.
  int VisiblePosition(const std::string& key) const;

  int RowCount() const { return static_cast<int>(rows_.size()); }
  const PartsListRow& Row(int row) const { return rows_[row]; }
  std::string CellText(int row, int column) const;
  // Values that do not apply to the part: the heat of a part that is not a heat
  // source, the conductivity of a resistance-model part, the resistances of a
  // conduction-model part. The deciding column must be visible.
  bool CellGreyed(int row, int column) const;
  // Thermal values that are not greyed; identity, sizes, position, layer, names and
  // results never are.
  bool CellEditable(int row, int column) const;
  // The entries the in-place editor offers for a column (one empty entry for a value).
  std::vector<std::string> Choices(int column) const;

  // Row flags.
  const std::vector<bool>& Flags() const { return flags_; }
  void SetFlags(const std::vector<bool>& flags);
  int FlaggedCount() const;

  // The in-place editor.
  bool EditOpen() const { return editRow_ >= 0; }
  int EditRow() const { return editRow_; }
  int EditColumn() const { return editColumn_; }
  // Opens the editor on an editable cell of a flagged row; false otherwise.
  bool OpenEdit(int row, int column);
  // Writes `text` as the value of the edited column into every flagged row (appending
  // the item to a row without it) and closes the editor.
  void StoreEdit(const std::string& text);
  // Closes the editor without storing (Escape, or a text the column refuses): the
  // cells keep the values they had.
  void DropEdit() { editRow_ = editColumn_ = -1; }
  // Why `text` cannot be stored in the edited column (a value that is no number, or
  // below zero where the value cannot be), none when it can.
  std::optional<UiMessage> EditRefusal(const std::string& text) const;

  // A click on cell (row, column) (-1 for none) after which the list selects
  // `listSelection`. With no edit open, a click on an editable cell of a flagged row
  // opens the editor and the flagged rows stay selected, so that the edit applies to
  // all of them; with an edit open, the click stores `editorText` first, and the list
  // keeps its new selection only when one row was flagged. The row flags then take
  // the selection the list is to show, which is returned. A text the edited column
  // refuses is not stored: the editor closes, the cells keep their values and the
  // flagged rows stay selected.
  struct ClickResult {
    bool editorOpened = false;
    bool stored = false;
    std::optional<UiMessage> refused;
    std::vector<bool> selection;
  };
  ClickResult Click(int row, int column, const std::vector<bool>& listSelection, const std::string& editorText);

  // A click on the header of `column`: the rows in the order of its cells, numbers by
  // value and texts with their digits read as numbers ("R2" before "R10"), rows of
  // equal cells in the order they had; the same header again reverses the order. The
  // flags go with their rows; an edit under way is dropped.
  void SortBy(int column);
  // The column the rows were last ordered by (-1 for none) and whether upwards.
  int SortColumn() const { return sortColumn_; }
  bool SortUpwards() const { return sortUpwards_; }

  // The parts count and the total heat of the heat sources.
  double TotalHeat() const;
  std::string SummaryText() const;

  // Sets each listed part's selection to its row flag.
  void ApplySelection(Document& doc) const;

 private:
  const std::vector<PartsListColumn>& columns_;
  std::vector<PartsListRow>& rows_;
  std::vector<int> visible_;  // column table indices of the visible columns
  std::vector<bool> flags_;
  int editRow_ = -1, editColumn_ = -1;
  int sortColumn_ = -1;
  bool sortUpwards_ = true;
};

// The check states of the column dialog, one per entry of the column table. The
// identity entry is never shown and keeps its state.
class PartsListColumnChecks {
 public:
  explicit PartsListColumnChecks(const std::vector<PartsListColumn>& columns);
  bool Checked(int entry) const { return checks_[entry]; }
  void SetChecked(int entry, bool checked);
  int Count() const { return static_cast<int>(checks_.size()); }
  // Default: the built-in flags of the language's column rows; the table is not changed.
  void ResetToDefaults(int language);
  // OK: the checks become the visible flags.
  void Apply(std::vector<PartsListColumn>& columns) const;

 private:
  std::vector<bool> checks_;
};
