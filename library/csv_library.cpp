/*
 * Holds a CSV parts table in memory, by columns, and answers the questions of a part chooser.
 * LoadBytes decodes and splits the text line by line, fills the columns and then indexes the rows
 * by part name; Load feeds it a file's bytes. The queries read what the last load left, so a
 * reference into the table holds only until the next load. FilterColumns, ValueList and PartList
 * narrow the parts down step by step, and Propose sums up the rows of the picked ones.
 */
#include "library/csv_library.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <string_view>

#include "model/host.h"
#include "model/text_codec.h"
#include "model/told_list.h"
#include "model/user_file.h"

namespace fs = std::filesystem;

const char* const kMixedReferences = "$MIXEDREFS";

namespace {

// Exact names that FilterColumns leaves out. Both spellings, "comvection" and "convection", are
// listed, so neither is offered as a filter.
const char* const kSpecialColumns[] = {
    "partname",
    "reference",
    "thermal_conductivity",
    "theta_jc",
    "theta_jb",
    "emissivity",
    "contact_thermal_resistance",
    "allowable_temperature",
    "comvection_correction_factor",
    "convection_correction_factor",
    "user_defined",
    "x",
    "y",
    "z",
};

bool IsSpecialColumn(const std::string& name) {
  return std::any_of(std::begin(kSpecialColumns), std::end(kSpecialColumns),
                     [&](const char* special) { return name == special; });
}

// Trims blanks only, so tabs stay. For a field of blanks alone the first loop runs begin up to end
// and the result is empty.
std::string Trimmed(const std::string& text, std::size_t begin, std::size_t end) {
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  return text.substr(begin, end - begin);
}

std::string LowerAscii(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// One pass over the line, so a long line with many fields costs its length only.
std::vector<std::string> SplitCsvFields(const std::string& line) {
  // The line `a, "b,c" ,` gives three fields: a, "b,c" with its quotes, and an empty one, since
  // the text after the last comma is added after the loop. A doubled quote flips the state twice
  // and changes nothing; an unclosed one makes the rest of the line a single field.
  std::vector<std::string> fields;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      quoted = !quoted;
    } else if (line[i] == ',' && !quoted) {
      fields.push_back(Trimmed(line, start, i));
      start = i + 1;
    }
  }
  fields.push_back(Trimmed(line, start, line.size()));
  return fields;
}

bool CsvLibrary::Load(const fs::path& path) {
  UserFile file(path, kMaxCsvLibraryBytes);
  std::string bytes;
  loadError_.clear();
  if (!file.ReadAll(bytes)) {
    // Empties the table, so a failed load leaves no rows of the earlier library behind.
    LoadBytes("");
    // No library yet is the usual state of a fresh home folder: only the run log says
    // so. A file that is there but cannot be read is the user's to mend: the dialog
    // that reads it says why.
    if (file.Missing()) {
      LogTrace("err: no CSV library at " + path.string());
    } else {
      loadError_ = FillPlaceholders(TranslateText("$CSVLIBREFUSED"), {path.string(), file.Why()});
    }
    return false;
  }
  LoadBytes(bytes);
  return true;
}

void CsvLibrary::LoadBytes(const std::string& bytes) {
  names_.clear();
  columns_.clear();
  rowsByPart_.clear();
  lines_.clear();
  unlisted_.clear();
  rows_ = 0;
  int part = -1;
  int line = 0;
  const bool utf8 = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
  bool header = true;
  std::size_t pos = utf8 ? 3 : 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    const std::size_t lineStart = pos;
    // The text from the last carriage return of a line on is not part of it.
    const std::size_t cr = std::string_view(bytes).substr(lineStart, end - lineStart).rfind('\r');
    const std::size_t lineEnd = cr == std::string_view::npos ? end : lineStart + cr;
    // Moved on before any `continue`, so a skipped line still advances the loop. Line breaks can
    // be sought in the undecoded bytes, as no multi-byte character of CP932 or UTF-8 contains one.
    pos = end + 1;
    ++line;
    if (lineEnd - lineStart > kMaxCsvLineBytes) {
      LogMessage(FillPlaceholders(TranslateText("$CSVLINELONG"), {std::to_string(lineEnd - lineStart)}));
      continue;
    }
    const std::string raw = bytes.substr(lineStart, lineEnd - lineStart);
    std::vector<std::string> fields = SplitCsvFields(utf8 ? SanitizeUtf8(raw) : Cp932ToUtf8(raw));
    if (header) {
      header = false;
      names_ = std::move(fields);
      columns_.assign(names_.size(), {});
      part = FindColumn("partname");
      continue;
    }
    if (std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); })) continue;
    // A row too short to reach the part name column counts as unnamed: with that column at index
    // 2, "A,B" goes to unlisted_.
    const bool named = part < 0 || (part < static_cast<int>(fields.size()) && !fields[part].empty());
    if (fields.size() < 2 || fields[0].empty() || !named) {
      unlisted_.push_back(line);
      continue;
    }
    // Short rows are filled up with empty fields and surplus fields are dropped. Every column thus
    // holds rows_ entries, which the bounds check in Value relies on.
    for (std::size_t k = 0; k < columns_.size(); ++k) {
      columns_[k].push_back(k < fields.size() ? std::move(fields[k]) : std::string());
    }
    lines_.push_back(line);
    ++rows_;
  }
  // Rows are added in rising order, which gives RowsOf its file order; without a part name column
  // the index stays empty.
  for (int r = 0; part >= 0 && r < rows_; ++r) rowsByPart_[columns_[part][r]].push_back(r);
}

std::string CsvLibrary::UnlistedRowsNote() const {
  if (unlisted_.empty()) return {};
  std::vector<std::string> lines;
  for (int line : unlisted_) lines.push_back(std::to_string(line));
  return FillPlaceholders(TranslateText("$CSVROWSUNLISTED"), {ToldNames(lines)});
}

int CsvLibrary::FindColumn(const std::string& name) const {
  for (int k = static_cast<int>(names_.size()) - 1; k >= 0; --k) {
    if (names_[k] == name) return k;
  }
  return -1;
}

int CsvLibrary::LineOf(int row) const { return row >= 0 && row < rows_ ? lines_[row] : 0; }

// Takes the -1 of FindColumn as it comes, so PartList and Propose can pass it on unchecked. The
// empty string is static because a reference to it is returned.
const std::string& CsvLibrary::Value(int column, int row) const {
  static const std::string empty;
  if (column < 0 || column >= static_cast<int>(columns_.size()) || row < 0 || row >= rows_) return empty;
  return columns_[column][row];
}

std::vector<std::string> CsvLibrary::FilterColumns(const std::string& allText) const {
  std::vector<std::string> chooser;
  for (const std::string& name : names_) {
    if (!IsSpecialColumn(name)) chooser.push_back(name);
  }
  if (chooser.empty()) chooser.push_back(allText);
  return chooser;
}

std::vector<CsvLibrary::ValueGroup> CsvLibrary::ValueList(const std::string& chosenColumn,
                                                          const std::string& allText) const {
  std::vector<ValueGroup> list{{allText, rows_}};
  const int column = FindColumn(chosenColumn);
  if (column < 0) return list;
  std::vector<const std::string*> values;
  values.reserve(rows_);
  for (const std::string& v : columns_[column]) values.push_back(&v);
  // std::string compares as unsigned bytes, a shorter string first on a common prefix.
  std::sort(values.begin(), values.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
  for (const std::string* v : values) {
    // The size test keeps the first real value out of the `allText` entry even when both texts are
    // equal. Values b, a, b give `allText` 3, a 1, b 2.
    if (list.size() == 1 || list.back().value != *v) list.push_back({*v, 0});
    ++list.back().count;
  }
  return list;
}

bool CsvLibrary::PartList(const std::string& chosenColumn, const std::vector<std::string>& selectedValues,
                          const std::string& allText, const std::string& search,
                          std::vector<std::string>& parts) const {
  const int part = FindColumn("partname");
  if (part < 0) return false;
  parts.clear();
  const int filter = FindColumn(chosenColumn);
  const bool all = std::find(selectedValues.begin(), selectedValues.end(), allText) != selectedValues.end();
  const std::string needle = LowerAscii(search);
  for (int r = 0; r < rows_; ++r) {
    // Without such a column the value is "" for each row, so rows pass only if `allText` or an
    // empty value is selected.
    const std::string& value = Value(filter, r);
    if (!all && std::find(selectedValues.begin(), selectedValues.end(), value) == selectedValues.end()) continue;
    const std::string& name = columns_[part][r];
    if (!needle.empty() && LowerAscii(name).find(needle) == std::string::npos) continue;
    parts.push_back(name);
  }
  return true;
}

const std::vector<int>& CsvLibrary::RowsOf(const std::string& partName) const {
  static const std::vector<int> none;
  const auto it = rowsByPart_.find(partName);
  return it == rowsByPart_.end() ? none : it->second;
}

CsvLibrary::Proposal CsvLibrary::Propose(const std::vector<std::string>& pickedParts) const {
  const int reference = FindColumn("reference");
  const int userDefined = FindColumn("user_defined");
  Proposal proposal;
  // A flag marks the first row, because an empty symbol counts as a kind too: "" followed by "R"
  // is mixed.
  bool first = true;
  for (const std::string& name : pickedParts) {
    for (int r : RowsOf(name)) {
      const std::string& symbol = Value(reference, r);
      if (first) {
        proposal.reference = symbol;
        first = false;
      } else if (symbol != proposal.reference) {
        proposal.reference = TranslateText(kMixedReferences);
      }
      if (!Value(userDefined, r).empty()) proposal.userDefined = true;
    }
  }
  return proposal;
}
