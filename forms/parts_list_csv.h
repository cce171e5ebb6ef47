#pragma once
// The parts list as a CSV file a spreadsheet opens: a header line with the titles of
// the visible columns (never the identity column), then one line per row with the
// values of those columns as they stand in the rows, an empty field where a row has no
// value. Text is CP932 with CR LF line ends. A field holding a comma, a double quote or
// a line break is put in double quotes with its quotes doubled, so a part name with a
// comma stays one field.
#include <string>
#include <string_view>
#include <vector>

#include "shell/app_state.h"
#include "forms/parts_list_rows.h"

// One field, quoted when it has to be.
std::string CsvField(std::string_view text);

// The whole file as UTF-8 text (CR LF line ends).
std::string PartsListCsvText(const std::vector<PartsListColumn>& columns, const std::vector<PartsListRow>& rows);

// Writes the file in CP932; false, with `error` set, when it cannot be written (an
// existing file is then left as it was).
bool WritePartsListCsv(const std::string& path, const std::vector<PartsListColumn>& columns,
                       const std::vector<PartsListRow>& rows, std::string* error);

// The file name offered for the board's title in the interface language `language`
// ("<title>_PartsList.csv" in English, "<title>_部品表.csv" in Japanese), with path
// separators in the title made harmless.
std::string PartsListCsvFileName(const std::string& title, int language);
