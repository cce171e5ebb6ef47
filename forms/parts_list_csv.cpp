/*
 * Builds the parts list as CSV text in UTF-8 and converts it to CP932 only on writing. One line
 * builder serves header and rows, so their fields line up.
 */
#include "forms/parts_list_csv.h"

#include "model/atomic_file.h"
#include "model/file_names.h"
#include "model/host.h"
#include "model/text_codec.h"

// A text such as 5" LED becomes "5"" LED"; text without special characters passes unchanged.
std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string field = "\"";
  for (char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

std::string PartsListCsvText(const std::vector<PartsListColumn>& columns, const std::vector<PartsListRow>& rows) {
  auto line = [&columns](auto&& fieldOf) {
    std::string text;
    bool first = true;
    // Starts at 1 because column 0 is the identity column, which is left out even when visible.
    for (std::size_t i = 1; i < columns.size(); ++i) {
      if (!columns[i].visible) continue;
      // A flag rather than the index decides on the comma, since the leading columns may be
      // hidden.
      if (!first) text += ',';
      first = false;
      text += CsvField(fieldOf(columns[i]));
    }
    return text + "\r\n";
  };
  std::string csv = line([](const PartsListColumn& column) { return column.caption; });
  for (const PartsListRow& row : rows) {
    csv += line([&row](const PartsListColumn& column) { return row.ValueOf(column.key); });
  }
  return csv;
}

bool WritePartsListCsv(const std::string& path, const std::vector<PartsListColumn>& columns,
                       const std::vector<PartsListRow>& rows, std::string* error) {
  return ReplaceFileAtomically(path, Utf8ToCp932(PartsListCsvText(columns, rows)), error);
}

std::string PartsListCsvFileName(const std::string& title, int language) {
  return SafeFileStem(title) + GetHost().TranslateText("$PARTSLISTCSV", language);
}
