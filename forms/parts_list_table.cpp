/*
 * Holds the state of a parts list and works out what a user's action does to it. Rows and column
 * table come by reference; the object adds the visible columns, one flag per row, the cell being
 * edited and the sort order. Click opens the editor, refuses a text, stores it into the flagged
 * rows or takes the new selection, and the outcome becomes the flags. Edits change the rows alone,
 * while ApplySelection writes the flags to the parts as their selection. A second class keeps
 * column check boxes until Apply copies them into a column table.
 */
#include "forms/parts_list_table.h"

#include <algorithm>
#include <string_view>

#include "forms/field_checks.h"
#include "forms/part_values.h"
#include "forms/form_text.h"
#include "forms/ui_message.h"
#include "model/document.h"
#include "model/host.h"

namespace keys = parts_list_keys;

// Rows and columns must outlive the table, and the row count must not change behind its back:
// there is one flag per row, made here.
PartsListTable::PartsListTable(const std::vector<PartsListColumn>& columns, std::vector<PartsListRow>& rows)
    : columns_(columns), rows_(rows), flags_(rows.size(), false) {
  RebuildColumns();
}

void PartsListTable::RebuildColumns() {
  visible_.clear();
  for (int i = 0; i < static_cast<int>(columns_.size()); ++i) {
    if (columns_[i].visible) visible_.push_back(i);
  }
  // The edit and sort columns are visible positions, so after a rebuild the same number could mean
  // another column. Both are forgotten.
  DropEdit();
  sortColumn_ = -1;
}

int PartsListTable::VisiblePosition(const std::string& key) const {
  for (int c = 0; c < VisibleCount(); ++c) {
    if (Column(c).key == key) return c;
  }
  return -1;
}

std::string PartsListTable::CellText(int row, int column) const { return rows_[row].ValueOf(Column(column).key); }

bool PartsListTable::CellGreyed(int row, int column) const {
  const PartField* field = PartFieldOfColumn(Column(column).key);
  if (!field || field->use == PartValueUse::Always) return false;
  // A deciding column the user does not see cannot explain the grey.
  const char* decider = field->use == PartValueUse::HeatSource ? keys::kIsHeating : keys::kHeatModel;
  if (VisiblePosition(decider) < 0) return false;
  const PartsListRow& r = rows_[row];
  // A text that is neither of the two model names gives -1, a model of its own, instead of passing
  // for one of them.
  const int model = r.ValueOf(keys::kHeatModel) == ConductionText()   ? 0
                    : r.ValueOf(keys::kHeatModel) == ResistanceText() ? 1
                                                                      : -1;
  return !PartValueInUse(field->use, r.ValueOf(keys::kIsHeating) == YesText(), model);
}

bool PartsListTable::CellEditable(int row, int column) const {
  // The bounds come first because Column and the row access index unchecked. Visible column 0 is
  // refused whatever it shows.
  if (row < 0 || row >= RowCount() || column < 1 || column >= VisibleCount()) return false;
  // Identity, sizes, position, layer, names and results only show.
  const PartField* field = PartFieldOfColumn(Column(column).key);
  return field && field->listEdits && !CellGreyed(row, column);
}

std::vector<std::string> PartsListTable::Choices(int column) const {
  const PartField* field = PartFieldOfColumn(Column(column).key);
  if (field && field->type == PartValueType::HeatModel) return {ConductionText(), ResistanceText()};
  if (field && field->type == PartValueType::Flag) return {YesText(), NoText()};
  return {std::string()};
}

void PartsListTable::SetFlags(const std::vector<bool>& flags) {
  flags_ = flags;
  // A shorter list is filled up with false and a longer one cut, which keeps one flag per row for
  // the unchecked `flags_[r]` elsewhere.
  flags_.resize(rows_.size(), false);
}

int PartsListTable::FlaggedCount() const { return static_cast<int>(std::count(flags_.begin(), flags_.end(), true)); }

bool PartsListTable::OpenEdit(int row, int column) {
  if (row < 0 || row >= RowCount() || !flags_[row] || !CellEditable(row, column)) return false;
  editRow_ = row;
  editColumn_ = column;
  return true;
}

void PartsListTable::StoreEdit(const std::string& text) {
  if (!EditOpen()) return;
  const std::string key = Column(editColumn_).key;
  for (int r = 0; r < RowCount(); ++r) {
    if (flags_[r]) rows_[r].Set(key, text);
  }
  DropEdit();
}

std::optional<UiMessage> PartsListTable::EditRefusal(const std::string& text) const {
  if (!EditOpen()) return std::nullopt;
  // The part dialogs' rules; letters would reach the part as 0. The list names the
  // value by its column's title, as the user sees it here.
  const PartsListColumn& column = Column(editColumn_);
  const PartField* value = PartFieldOfColumn(column.key);
  // Only real values are checked; the yes/no and model columns pass, as their texts come from
  // Choices.
  if (!value || value->type != PartValueType::Real || value->rule.Reads(text)) return std::nullopt;
  // A copy, so that the column title replaces the label for this message and the shared field
  // keeps its own.
  FieldRule rule = value->rule;
  rule.label = FieldLabel({column.caption});

  return rule.Refusal();
}

PartsListTable::ClickResult PartsListTable::Click(int row, int column, const std::vector<bool>& listSelection,
                                                  const std::string& editorText) {
  ClickResult result;
  // Counted before anything below replaces the flags; the storing branch needs the number of rows
  // the edit applied to.
  const int flaggedBefore = FlaggedCount();
  // The order of the branches matters: a failed OpenEdit leaves the editor closed, so both middle
  // branches are passed over and the click is a plain selection.
  if (!EditOpen() && OpenEdit(row, column)) {
    result.editorOpened = true;
    result.selection = flags_;
  } else if (EditOpen() && (result.refused = EditRefusal(editorText))) {
    DropEdit();
    result.selection = flags_;
  } else if (EditOpen()) {
    StoreEdit(editorText);
    result.stored = true;
    // With one row flagged the list moves on to the row just clicked; with three flagged, those
    // three stay selected for the next edit.
    result.selection = flaggedBefore == 1 ? listSelection : flags_;
  } else {
    result.selection = listSelection;
  }
  SetFlags(result.selection);
  // Read back from the flags, since SetFlags may have fitted the length to the row count.
  result.selection = flags_;
  return result;
}

namespace {

// Texts compared with each run of digits taken as its number.
bool NaturalLess(const std::string& a, const std::string& b) {
  // For "R2" and "R10" the R's match, then the runs "2" and "10" are compared by length, and the
  // shorter is less.
  std::size_t i = 0, j = 0;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  while (i < a.size() && j < b.size()) {
    if (digit(a[i]) && digit(b[j])) {
      std::size_t ei = i, ej = j;
      while (ei < a.size() && digit(a[ei])) ++ei;
      while (ej < b.size() && digit(b[ej])) ++ej;
      // Without leading zeros, the longer run is the larger number.
      std::size_t si = i, sj = j;
      while (si + 1 < ei && a[si] == '0') ++si;
      while (sj + 1 < ej && b[sj] == '0') ++sj;
      const std::string_view x(a.data() + si, ei - si), y(b.data() + sj, ej - sj);
      if (x.size() != y.size()) return x.size() < y.size();
      // Runs of equal length order as texts just as they do as numbers. No conversion is made, so
      // long runs cannot overflow.
      if (x != y) return x < y;
      i = ei, j = ej;
      continue;
    }
    // Unsigned, so that bytes above 127 come after ASCII where char is signed.
    if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
    ++i, ++j;
  }
  // The text with less left over comes first: "R2" before "R2A". "R02" and "R2" both end here with
  // nothing left and count as equal.
  return a.size() - i < b.size() - j;
}

// Numbers before texts, numbers by value.
bool CellLess(const std::string& a, const std::string& b) {
  const std::optional<double> x = TryReadReal(a), y = TryReadReal(b);
  if (x && y) return *x < *y;
  if (x || y) return x.has_value();
  return NaturalLess(a, b);
}

}  // namespace

void PartsListTable::SortBy(int column) {
  if (column < 0 || column >= VisibleCount()) return;
  DropEdit();
  // A new column starts upwards; the same one again turns round, so a third click is upwards
  // again.
  sortUpwards_ = column == sortColumn_ ? !sortUpwards_ : true;
  sortColumn_ = column;
  const std::string key = Column(column).key;
  std::vector<int> order(rows_.size());
  for (std::size_t r = 0; r < order.size(); ++r) order[r] = static_cast<int>(r);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const std::string x = rows_[a].ValueOf(key), y = rows_[b].ValueOf(key);
    // Downwards swaps the arguments instead of negating the result. Negation would make equal
    // cells less than each other, which std::stable_sort does not allow.
    return sortUpwards_ ? CellLess(x, y) : CellLess(y, x);
  });
  std::vector<PartsListRow> rows;
  std::vector<bool> flags;
  for (int r : order) {
    // Moving is fine because `order` holds each index once.
    rows.push_back(std::move(rows_[r]));
    flags.push_back(flags_[r]);
  }
  // This assigns to the caller's own vector, so row numbers the caller kept from before the sort
  // no longer fit.
  rows_ = std::move(rows);
  flags_ = std::move(flags);
}

double PartsListTable::TotalHeat() const {
  double total = 0;
  for (const PartsListRow& row : rows_) {
    if (row.ValueOf(keys::kIsHeating) == YesText()) total += ReadReal(row.ValueOf(keys::kHeat));
  }
  return total;
}

std::string PartsListTable::SummaryText() const {
  // The language text has "%d" for the count and "%g" for the heat; neither reaches
  // printf, since the table is a file the user may edit.
  std::string text = TranslateText("$PARTNUMANDHEAT2");
  const auto g = text.find("%g");
  // The heat arrives already formatted as text, hence "%s" in place of "%g".
  if (g != std::string::npos) text.replace(g, 2, "%s");
  return FillPlaceholders(text, {std::to_string(RowCount()), FormatNumber(TotalHeat(), NumberStyle::G)});
}

void PartsListTable::ApplySelection(Document& doc) const {
  for (int r = 0; r < RowCount(); ++r) {
    // Unflagged rows clear their part's selection too. A row whose part no longer resolves is
    // skipped.
    if (CPartObj* part = rows_[r].part.Resolve(doc, tags::kPart)) part->isSelect = flags_[r] ? 1 : 0;
  }
}

PartsListColumnChecks::PartsListColumnChecks(const std::vector<PartsListColumn>& columns) {
  for (const PartsListColumn& column : columns) checks_.push_back(column.visible != 0);
}

void PartsListColumnChecks::SetChecked(int entry, bool checked) {
  // Entry 0 and entries outside the table are ignored.
  if (entry > 0 && entry < Count()) checks_[entry] = checked;
}

void PartsListColumnChecks::ResetToDefaults(int language) {
  const std::vector<PartsListColumn> defaults = PartsListColumnRows(language);
  // Starts at 1, like SetChecked, and stops at the shorter list, so entries without a default keep
  // their check.
  for (int i = 1; i < Count() && i < static_cast<int>(defaults.size()); ++i) {
    checks_[i] = defaults[i].visible != 0;
  }
}

void PartsListColumnChecks::Apply(std::vector<PartsListColumn>& columns) const {
  for (int i = 0; i < Count() && i < static_cast<int>(columns.size()); ++i) {
    columns[i].visible = checks_[i] ? 1 : 0;
  }
}
